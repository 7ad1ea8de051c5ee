// What went wrong while a document file was read, collected as one load-error
// kind and shown to the user as one message afterwards.
#pragma once

#include <string>
#include <string_view>

class CLogFile;
class IDocServices;

class IXMLLoadReport {
 public:
  /// Load-error kinds, each shown with its own message.
  enum LoadErrorKind {
    kNoLoadError = 0,
    kWrongVersion = 1,             // unsupported version, or not valid against its schema
    kNoDataRecovered = 2,          // nothing could be taken from the file
    kComponentNotFound = 3,        // components of the file are not in the catalog
    kConnectionNotFound = 4,       // connections of the file were not restored
    kComponentAndConnectionNotFound = 5,  // both 3 and 4
  };

  /// `document` answers the message texts and shows the box; `log` is the
  /// program's log. Either may be null (then nothing is shown or logged). Both
  /// must outlive the object.
  IXMLLoadReport(IDocServices* document, CLogFile* log);
  virtual ~IXMLLoadReport() = default;
  IXMLLoadReport(const IXMLLoadReport&) = delete;
  IXMLLoadReport& operator=(const IXMLLoadReport&) = delete;

  /// Reads a document file; answers a status code.
  virtual int Load(const std::string& file) = 0;
  /// Writes a document file; answers a status code.
  virtual int SaveFile(const std::string& file) = 0;

  /// Records a kind. Missing components and missing connections add up: 3 with
  /// 4 or 5 already recorded gives 5, and so does 4 with 3 or 5; any other kind
  /// replaces the one recorded (so a later 1 replaces a 5).
  void SetErrorKind(int kind);
  int GetErrorKind() const { return errorKind_; }

  /// Shows the recorded kind's message, filled with `fileName`, as an error
  /// box. Shows nothing with no kind (or an unknown one) recorded; the kind is
  /// kept.
  void ReportLoadError(const std::string& fileName);

  /// The message key of a kind; empty for 0 and for unknown kinds.
  static std::string_view MessageKey(int kind);

 protected:
  IDocServices* GetDocServices() const { return document_; }
  CLogFile* GetLog() const { return log_; }

 private:
  IDocServices* document_;
  CLogFile* log_;
  int errorKind_ = kNoLoadError;
};
