// The program's own small list templates, used for report lines: `NODE`, a node
// with a fixed number of links; `DLIST`, a circular doubly linked list of
// records built on it; `DLISTITER`, an iterator by position. Misuse throws the
// template's nested `ERR` by value (-2 out of range or empty, -3 no memory);
// nothing is logged.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

/// A node with n links to other nodes (observed, never owned).
class NODE {
 public:
  enum ERR : int { kRange = -2, kNoMemory = -3 };

  /// n links, all null. A negative n throws kRange; no memory throws kNoMemory.
  explicit NODE(int n) : n_(n) {
    if (n < 0) throw kRange;
    try {
      links_.reset(new NODE*[static_cast<std::size_t>(n)]());
    } catch (const std::bad_alloc&) {
      throw kNoMemory;
    }
  }
  virtual ~NODE() = default;
  // Nodes live inside one list; copying one would copy another list's links.
  NODE(const NODE&) = delete;
  NODE& operator=(const NODE&) = delete;

  /// A new node of the same kind with as many links, all null, and a default
  /// record where the kind carries one.
  virtual std::unique_ptr<NODE> Clone() const { return std::make_unique<NODE>(n_); }

  /// The link at `index` (0 … n − 1), otherwise throws kRange.
  NODE* GetLink(int index) const { return links_[Checked(index)]; }
  void SetLink(int index, NODE* node) { links_[Checked(index)] = node; }
  int GetLinkCount() const { return n_; }

 private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= n_) throw kRange;
    return static_cast<std::size_t>(index);
  }

  std::unique_ptr<NODE*[]> links_;
  int n_;
};

/// A circular doubly linked list of records of type T, each a copy owned by the
/// list. Copies of a list are deep; a moved-from list is empty.
template <class T>
class DLIST {
 public:
  enum ERR : int { kRange = -2, kNoMemory = -3 };

  DLIST() = default;
  /// An empty list with `count` default records appended.
  explicit DLIST(std::uint32_t count) {
    try {
      for (std::uint32_t i = 0; i < count; ++i) AddNew();
    } catch (...) {
      RemoveAll();
      throw;
    }
  }
  DLIST(const DLIST& other) {
    try {
      AppendCopiesOf(other);
    } catch (...) {
      RemoveAll();
      throw;
    }
  }
  DLIST(DLIST&& other) noexcept { Swap(other); }
  DLIST& operator=(const DLIST& other) {
    if (this != &other) {
      DLIST copy(other);  // a failed copy leaves this list as it was
      Swap(copy);
    }
    return *this;
  }
  DLIST& operator=(DLIST&& other) noexcept {
    if (this != &other) {
      RemoveAll();
      Swap(other);
    }
    return *this;
  }
  ~DLIST() { RemoveAll(); }

  /// Appends one default record at the end.
  void AddNew() {
    cursor_ = head_;
    Link(NewNode());
  }
  /// Appends a copy of `record` at the end.
  void Add(const T& record) {
    cursor_ = head_;
    Link(NewNode(record));
  }

  /// The record at `index` (0 = head); index ≥ count, also on an empty list,
  /// throws kRange. Walks from the nearer end, at most half the list.
  T& GetAt(std::uint32_t index) { return NodeAt(index)->record; }
  const T& GetAt(std::uint32_t index) const { return NodeAt(index)->record; }
  /// The last record; an empty list throws kRange.
  T& GetTail() { return Tail()->record; }
  const T& GetTail() const { return Tail()->record; }

  /// Removes and destroys every record from the head on.
  void RemoveAll() {
    while (count_ > 0) RemoveHead();
  }

  std::uint32_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

 private:
  static constexpr int kNext = 0;
  static constexpr int kPrevious = 1;

  struct Node : NODE {
    Node() : NODE(2) {}
    explicit Node(const T& r) : NODE(2), record(r) {}
    std::unique_ptr<NODE> Clone() const override { return std::make_unique<Node>(); }
    Node* Next() const { return static_cast<Node*>(GetLink(kNext)); }
    Node* Previous() const { return static_cast<Node*>(GetLink(kPrevious)); }
    T record{};
  };

  // A node with a default record; no memory throws kNoMemory.
  static Node* NewNode() {
    try {
      return new Node();
    } catch (const std::bad_alloc&) {
      throw kNoMemory;
    }
  }
  static Node* NewNode(const T& record) {
    try {
      return new Node(record);
    } catch (const std::bad_alloc&) {
      throw kNoMemory;
    }
  }

  // Inserts `node` before the cursor; with the cursor on the head the node
  // becomes the last record.
  void Link(Node* node) {
    if (head_ == nullptr) {
      node->SetLink(kNext, node);
      node->SetLink(kPrevious, node);
      head_ = cursor_ = node;
    } else {
      Node* before = cursor_->Previous();
      node->SetLink(kNext, cursor_);
      node->SetLink(kPrevious, before);
      cursor_->SetLink(kPrevious, node);
      before->SetLink(kNext, node);
    }
    ++count_;
  }

  void RemoveHead() {
    if (head_ == nullptr) throw kRange;
    Node* old = head_;
    if (count_ == 1) {
      head_ = cursor_ = nullptr;
    } else {
      Node* next = old->Next();
      Node* previous = old->Previous();
      previous->SetLink(kNext, next);
      next->SetLink(kPrevious, previous);
      if (cursor_ == old) cursor_ = next;
      head_ = next;
    }
    --count_;
    delete old;
  }

  Node* NodeAt(std::uint32_t index) const {
    if (index >= count_) throw kRange;
    Node* node = head_;
    const std::uint32_t fromEnd = count_ - index;
    if (fromEnd < index) {
      for (std::uint32_t i = 0; i < fromEnd; ++i) node = node->Previous();
    } else {
      for (std::uint32_t i = 0; i < index; ++i) node = node->Next();
    }
    return node;
  }

  Node* Tail() const {
    if (head_ == nullptr) throw kRange;
    return head_->Previous();
  }

  void AppendCopiesOf(const DLIST& other) {
    Node* node = other.head_;
    for (std::uint32_t i = 0; i < other.count_; ++i, node = node->Next()) Add(node->record);
  }

  void Swap(DLIST& other) noexcept {
    std::swap(head_, other.head_);
    std::swap(cursor_, other.cursor_);
    std::swap(count_, other.count_);
  }

  Node* head_ = nullptr;    // first record, null when empty
  Node* cursor_ = nullptr;  // the node before which the next node is linked
  std::uint32_t count_ = 0;
};

/// Walks a `DLIST` by position. The list is observed and must outlive the
/// iterator; each access finds its record by index again.
template <class T>
class DLISTITER {
 public:
  enum ERR : int { kRange = -2, kNoMemory = -3 };

  /// Position 0; at the end already when the list is empty.
  explicit DLISTITER(DLIST<T>& list) : list_(&list), end_(list.IsEmpty()) {}

  /// Back to the first record. An empty list only sets the end flag, so that
  /// `for (it.First(); !it.IsEnd(); it.Next())` visits nothing; the reference
  /// then names a default record that belongs to no list and must not be used.
  T& First() {
    position_ = 0;
    end_ = list_->IsEmpty();
    if (end_) return NoRecord();
    return list_->GetAt(0);
  }
  /// Moves to the next record when there is one; otherwise sets the end flag
  /// and stays on the current record.
  void Next() {
    if (position_ + 1 < list_->GetCount()) {
      ++position_;
      end_ = false;
    } else {
      end_ = true;
    }
  }
  bool IsEnd() const { return end_; }
  /// The record at the position; throws kRange when the list holds none there.
  T& Current() {
    if (position_ >= list_->GetCount()) throw kRange;
    return list_->GetAt(position_);
  }

 private:
  // What First hands out on an empty list: an object, so that the reference is
  // never formed from nothing.
  static T& NoRecord() {
    static T none{};
    return none;
  }

  DLIST<T>* list_;
  std::uint32_t position_ = 0;
  bool end_;
};
