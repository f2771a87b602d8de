// A growable array on the module heap. Elements are moved bitwise when the array grows, so
// they must be relocatable (plain records, SharedString, records of those).
#pragma once

#include "core/module_heap.h"

#include <string.h>

template <class T>
class ModuleVector {
public:
    explicit ModuleVector(int growthStep = 4) : step_(growthStep > 0 ? growthStep : 1) {}
    ModuleVector(const ModuleVector& other) : step_(other.step_) {
        try {
            reserve(other.count_);
            for (int i = 0; i < other.count_; ++i) append(other[i]);
        } catch (...) {  // no destructor runs for a copy that failed half-way
            clear();
            moduleFree(items_);
            throw;
        }
    }
    ModuleVector& operator=(const ModuleVector& other) {
        if (this != &other) {
            clear();
            for (int i = 0; i < other.count_; ++i) append(other[i]);
        }
        return *this;
    }
    ~ModuleVector() {
        clear();
        moduleFree(items_);
    }

    int size() const { return count_; }
    T& operator[](int i) { return items_[i]; }
    const T& operator[](int i) const { return items_[i]; }
    T* data() { return items_; }
    const T* data() const { return items_; }

    // Appends a copy and returns its index; the array may move.
    int append(const T& value) {
        T copy(value);  // value may live inside the array
        reserveOne();
        new (&items_[count_]) T(static_cast<T&&>(copy));
        return count_++;
    }
    // Appends a value-initialised (zero) element and returns its index.
    int appendZero() {
        reserveOne();
        new (&items_[count_]) T();
        return count_++;
    }
    // Room for count elements in all, so that appending up to there does not move the array.
    // Throws OutOfMemory with the array as it was.
    void reserve(int count) {
        if (count <= capacity_) return;
        items_ = static_cast<T*>(moduleRealloc(items_, sizeof(T) * count));
        capacity_ = count;
    }
    void clear() {
        for (int i = 0; i < count_; ++i) items_[i].~T();
        count_ = 0;
    }

private:
    // By the step, or by half when that is more: an array filled item by item moves rarely.
    void reserveOne() {
        if (count_ < capacity_) return;
        reserve(capacity_ + (capacity_ / 2 > step_ ? capacity_ / 2 : step_));
    }

    T* items_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
    int step_;
};
