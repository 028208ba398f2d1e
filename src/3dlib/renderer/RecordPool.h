#pragma once
// A per-frame pool of records: a cursor hands them out in order and rewinds
// at the end of the frame, so a steady frame allocates nothing. When the
// records run out the pool grows by one record per borrow; the new records
// are kept for later frames. Records never move, so borrowed pointers stay
// valid while the pool grows.
#include <cstddef>
#include <deque>

template <typename T>
class RecordPool {
public:
    explicit RecordPool(size_t initialCount) : records_(initialCount) {}
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // The next record as its last user left it.
    T* Borrow() {
        if (cursor_ < records_.size()) return &records_[cursor_++];
        records_.emplace_back();
        cursor_ = records_.size();
        return &records_.back();
    }
    void Rewind() { cursor_ = 0; }

    size_t Size() const { return records_.size(); }
    // Records borrowed since the last rewind are [0, Borrowed()).
    size_t Borrowed() const { return cursor_; }
    T& operator[](size_t index) { return records_[index]; }
    const T& operator[](size_t index) const { return records_[index]; }

private:
    std::deque<T> records_;
    size_t cursor_ = 0;
};
