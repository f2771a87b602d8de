// Owners of COM's objects, texts and values, in the manner of owners.h: each gives back what it
// holds exactly once, moves, never copies, and keeps the system's last error as it was. Only
// code that reaches a component through COM includes this; the native build has no such code.
#pragma once

#include "core/owners.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

template <class Interface>
struct ComTraits {
    using Handle = Interface*;
    static Handle none() { return nullptr; }
    static void close(Handle object) { object->Release(); }
};

struct BstrTraits {
    using Handle = BSTR;
    static Handle none() { return nullptr; }
    static void close(Handle text) { SysFreeString(text); }
};

// One reference to an interface.
template <class Interface>
using ComRef = UniqueAny<ComTraits<Interface>>;
// A text of the system's string allocator.
using UniqueBstr = UniqueAny<BstrTraits>;

// A VARIANT and whatever it holds (a text, an array, a reference), cleared when given back.
class UniqueVariant {
public:
    UniqueVariant() { VariantInit(&value_); }
    UniqueVariant(UniqueVariant&& other) noexcept : value_(other.value_) {
        VariantInit(&other.value_);
    }
    UniqueVariant& operator=(UniqueVariant&& other) noexcept {
        if (this != &other) {
            reset();
            value_ = other.value_;
            VariantInit(&other.value_);
        }
        return *this;
    }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    ~UniqueVariant() { reset(); }

    static UniqueVariant boolean(bool on) {
        UniqueVariant variant;
        variant.value_.vt = VT_BOOL;
        variant.value_.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
        return variant;
    }
    // Holds the array of elements of the given type; the array is the variant's from now on.
    static UniqueVariant array(VARTYPE elements, SAFEARRAY* array) {
        UniqueVariant variant;
        if (!array) return variant;
        variant.value_.vt = static_cast<VARTYPE>(VT_ARRAY | elements);
        variant.value_.parray = array;
        return variant;
    }

    // Back to VT_EMPTY, what was held given back.
    void reset() {
        DWORD error = GetLastError();
        VariantClear(&value_);
        SetLastError(error);
    }
    // Converts what is held in place; the HRESULT of the conversion.
    HRESULT changeType(VARTYPE type) { return VariantChangeType(&value_, &value_, 0, type); }
    const VARIANT& get() const { return value_; }
    // For calls that hand out a value through a pointer; gives back the one held.
    VARIANT* put() {
        reset();
        return &value_;
    }
    explicit operator bool() const { return value_.vt != VT_EMPTY; }

private:
    VARIANT value_;
};
