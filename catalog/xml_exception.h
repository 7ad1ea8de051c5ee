// The exception of the catalog rows' typed getters: a field that a caller
// requires is missing, or a value is not of the type the getter reads.
#pragma once

#include <exception>
#include <string>

class CTXmlException : public std::exception {
 public:
  explicit CTXmlException(std::string message) : message_(std::move(message)) {}
  ~CTXmlException() override = default;

  /// A copy of the message ("Field [pn] not found in row").
  std::string GetMessage() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};
