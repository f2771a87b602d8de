// A growable array on the module heap. Growing moves each element into the new block and
// destroys it in the old one, so an element type must move without throwing.
#pragma once

#include "core/module_heap.h"

#include <new>
#include <type_traits>

template <class T>
class ModuleVector {
    static_assert(std::is_nothrow_move_constructible<T>::value,
                  "ModuleVector moves its elements when it grows: T must move without throwing");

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
    ModuleVector(ModuleVector&& other) noexcept
        : items_(other.items_), count_(other.count_), capacity_(other.capacity_),
          step_(other.step_) {
        other.items_ = nullptr;
        other.count_ = 0;
        other.capacity_ = 0;
    }
    ModuleVector& operator=(const ModuleVector& other) {
        if (this != &other) {
            clear();
            for (int i = 0; i < other.count_; ++i) append(other[i]);
        }
        return *this;
    }
    // Trades contents with other; nothing is allocated, so nothing can fail half-way.
    void swap(ModuleVector& other) noexcept {
        T* items = items_;
        items_ = other.items_;
        other.items_ = items;
        int count = count_;
        count_ = other.count_;
        other.count_ = count;
        int capacity = capacity_;
        capacity_ = other.capacity_;
        other.capacity_ = capacity;
        int step = step_;
        step_ = other.step_;
        other.step_ = step;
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
    // Inserts a copy before position (0 to size); the elements from there move up by one.
    void insert(int position, const T& value) {
        T copy(value);
        reserveOne();
        new (&items_[count_]) T(static_cast<T&&>(copy));
        ++count_;
        for (int i = count_ - 1; i > position; --i) {
            T held(static_cast<T&&>(items_[i]));
            items_[i] = static_cast<T&&>(items_[i - 1]);
            items_[i - 1] = static_cast<T&&>(held);
        }
    }
    // Room for count elements in all, so that appending up to there does not move the array.
    // Throws OutOfMemory with the array as it was.
    void reserve(int count) {
        if (count <= capacity_) return;
        T* grown = static_cast<T*>(moduleAlloc(sizeof(T) * count));
        for (int i = 0; i < count_; ++i) {
            new (&grown[i]) T(static_cast<T&&>(items_[i]));
            items_[i].~T();
        }
        moduleFree(items_);
        items_ = grown;
        capacity_ = count;
    }
    // Room for one more element, growing by the step or by half, whichever is more.
    void reserveOne() {
        if (count_ < capacity_) return;
        reserve(capacity_ + (capacity_ / 2 > step_ ? capacity_ / 2 : step_));
    }
    void clear() {
        for (int i = 0; i < count_; ++i) items_[i].~T();
        count_ = 0;
    }

private:
    T* items_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
    int step_;
};
