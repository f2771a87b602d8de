// Owners of COM's objects, texts and values, in the manner of owners.h: each gives back what it
// holds exactly once, moves, never copies, and keeps the system's last error as it was. Only
// code that reaches a component through COM includes this; the native build has no such code.
#pragma once

#include "core/owners.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <type_traits>

// COM's calls that the component's readers make, looked up in the libraries that the starts
// alive loaded (ComInitialization): the module imports neither library. All null while no
// start is alive.
struct ComCalls {
    HMODULE ole32 = nullptr;
    HMODULE automation = nullptr;
    HRESULT(WINAPI* clsidFromProgId)(LPCOLESTR progId, LPCLSID clsid) = nullptr;
    HRESULT(WINAPI* createInstance)(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                                    LPVOID* object) = nullptr;
    BSTR(WINAPI* sysAllocStringLen)(const OLECHAR* text, UINT length) = nullptr;
    void(WINAPI* sysFreeString)(BSTR text) = nullptr;
    UINT(WINAPI* sysStringLen)(BSTR text) = nullptr;
    HRESULT(WINAPI* variantClear)(VARIANTARG* value) = nullptr;
    HRESULT(WINAPI* variantChangeType)(VARIANTARG* to, const VARIANTARG* from, USHORT flags,
                                       VARTYPE type) = nullptr;
    SAFEARRAY*(WINAPI* safeArrayCreateVector)(VARTYPE type, LONG lowerBound,
                                               ULONG elements) = nullptr;
    HRESULT(WINAPI* safeArrayAccessData)(SAFEARRAY* array, void** data) = nullptr;
    HRESULT(WINAPI* safeArrayUnaccessData)(SAFEARRAY* array) = nullptr;
};

// Looked up again only when the libraries are other modules than at the last look.
inline const ComCalls& comCalls() {
    static ComCalls calls;
    const ComModules& modules = comModules();
    if (calls.ole32 == modules.ole32 && calls.automation == modules.automation) return calls;
    calls = ComCalls();
    if (!modules.ole32 || !modules.automation) return calls;
    calls.ole32 = modules.ole32;
    calls.automation = modules.automation;
    auto find = [](HMODULE module, const char* name, auto& function) {
        typedef void (*AnyFunction)();  // converts to any other function type without a warning
        function = reinterpret_cast<typename std::remove_reference<decltype(function)>::type>(
            reinterpret_cast<AnyFunction>(GetProcAddress(module, name)));
    };
    find(modules.ole32, "CLSIDFromProgID", calls.clsidFromProgId);
    find(modules.ole32, "CoCreateInstance", calls.createInstance);
    find(modules.automation, "SysAllocStringLen", calls.sysAllocStringLen);
    find(modules.automation, "SysFreeString", calls.sysFreeString);
    find(modules.automation, "SysStringLen", calls.sysStringLen);
    find(modules.automation, "VariantClear", calls.variantClear);
    find(modules.automation, "VariantChangeType", calls.variantChangeType);
    find(modules.automation, "SafeArrayCreateVector", calls.safeArrayCreateVector);
    find(modules.automation, "SafeArrayAccessData", calls.safeArrayAccessData);
    find(modules.automation, "SafeArrayUnaccessData", calls.safeArrayUnaccessData);
    return calls;
}

// The calls as the readers make them; a call that cannot be reached fails as out of memory.
inline BSTR comAllocString(const OLECHAR* text, UINT length) {
    auto call = comCalls().sysAllocStringLen;
    return call ? call(text, length) : nullptr;
}
inline UINT comStringLength(BSTR text) {
    auto call = comCalls().sysStringLen;
    return call && text ? call(text) : 0;
}
inline SAFEARRAY* comByteArray(ULONG elements) {
    auto call = comCalls().safeArrayCreateVector;
    return call ? call(VT_UI1, 0, elements) : nullptr;
}
inline HRESULT comAccessData(SAFEARRAY* array, void** data) {
    auto call = comCalls().safeArrayAccessData;
    return call ? call(array, data) : E_OUTOFMEMORY;
}
inline HRESULT comUnaccessData(SAFEARRAY* array) {
    auto call = comCalls().safeArrayUnaccessData;
    return call ? call(array) : E_OUTOFMEMORY;
}

template <class Interface>
struct ComTraits {
    using Handle = Interface*;
    static Handle none() { return nullptr; }
    static void close(Handle object) { object->Release(); }
};

struct BstrTraits {
    using Handle = BSTR;
    static Handle none() { return nullptr; }
    static void close(Handle text) {
        if (auto call = comCalls().sysFreeString) call(text);
    }
};

// One reference to an interface.
template <class Interface>
using ComRef = UniqueAny<ComTraits<Interface>>;
// A text of the system's string allocator.
using UniqueBstr = UniqueAny<BstrTraits>;

// A VARIANT and whatever it holds (a text, an array, a reference), cleared when given back.
class UniqueVariant {
public:
    UniqueVariant() { empty(value_); }
    UniqueVariant(UniqueVariant&& other) noexcept : value_(other.value_) { empty(other.value_); }
    UniqueVariant& operator=(UniqueVariant&& other) noexcept {
        if (this != &other) {
            reset();
            value_ = other.value_;
            empty(other.value_);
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
        if (auto call = comCalls().variantClear) call(&value_);
        empty(value_);  // nothing held any more, even without the call
        SetLastError(error);
    }
    // Converts what is held in place; the HRESULT of the conversion.
    HRESULT changeType(VARTYPE type) {
        auto call = comCalls().variantChangeType;
        return call ? call(&value_, &value_, 0, type) : E_OUTOFMEMORY;
    }
    const VARIANT& get() const { return value_; }
    // For calls that hand out a value through a pointer; gives back the one held.
    VARIANT* put() {
        reset();
        return &value_;
    }
    explicit operator bool() const { return value_.vt != VT_EMPTY; }

private:
    // What VariantInit does: the type says nothing is held.
    static void empty(VARIANT& value) { value.vt = VT_EMPTY; }

    VARIANT value_;
};
