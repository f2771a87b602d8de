// The platform's text calls by character type: the A call for bytes, the W call for UTF-16,
// so that code written once for both types reaches the right one.
#pragma once

#include <windows.h>

#include <string.h>

inline int textLength(const char* text) { return text ? static_cast<int>(strlen(text)) : 0; }
inline int textLength(const WCHAR* text) { return text ? lstrlenW(text) : 0; }

inline DWORD upperBuffer(char* text, DWORD length) { return CharUpperBuffA(text, length); }
inline DWORD upperBuffer(WCHAR* text, DWORD length) { return CharUpperBuffW(text, length); }

inline DWORD queryDosDevice(const char* device, char* target, DWORD size) {
    return QueryDosDeviceA(device, target, size);
}
inline DWORD queryDosDevice(const WCHAR* device, WCHAR* target, DWORD size) {
    return QueryDosDeviceW(device, target, size);
}

inline BOOL computerName(char* buffer, DWORD* size) { return GetComputerNameA(buffer, size); }
inline BOOL computerName(WCHAR* buffer, DWORD* size) { return GetComputerNameW(buffer, size); }

// The name of kernel32's GetComputerNameEx for the type (the argument only picks the overload).
inline const char* computerNameExExport(char*) { return "GetComputerNameExA"; }
inline const char* computerNameExExport(WCHAR*) { return "GetComputerNameExW"; }

inline DWORD fileAttributes(const char* path) { return GetFileAttributesA(path); }
inline DWORD fileAttributes(const WCHAR* path) { return GetFileAttributesW(path); }

inline UINT driveType(const char* root) { return GetDriveTypeA(root); }
inline UINT driveType(const WCHAR* root) { return GetDriveTypeW(root); }

inline LONG regOpenKey(HKEY root, const char* subKey, REGSAM access, HKEY* result) {
    return RegOpenKeyExA(root, subKey, 0, access, result);
}
inline LONG regOpenKey(HKEY root, const WCHAR* subKey, REGSAM access, HKEY* result) {
    return RegOpenKeyExW(root, subKey, 0, access, result);
}

inline LONG regCreateKey(HKEY root, const char* subKey, REGSAM access, HKEY* result,
                         DWORD* disposition) {
    return RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                           result, disposition);
}
inline LONG regCreateKey(HKEY root, const WCHAR* subKey, REGSAM access, HKEY* result,
                         DWORD* disposition) {
    return RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                           result, disposition);
}

// Sizes of data in bytes, as the platform counts them; of names in characters.
inline LONG regQueryValue(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* size) {
    return RegQueryValueExA(key, name, nullptr, type, data, size);
}
inline LONG regQueryValue(HKEY key, const WCHAR* name, DWORD* type, BYTE* data, DWORD* size) {
    return RegQueryValueExW(key, name, nullptr, type, data, size);
}

inline LONG regSetValue(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD size) {
    return RegSetValueExA(key, name, 0, type, data, size);
}
inline LONG regSetValue(HKEY key, const WCHAR* name, DWORD type, const BYTE* data, DWORD size) {
    return RegSetValueExW(key, name, 0, type, data, size);
}

inline LONG regEnumValue(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* type,
                         BYTE* data, DWORD* dataSize) {
    return RegEnumValueA(key, index, name, nameSize, nullptr, type, data, dataSize);
}
inline LONG regEnumValue(HKEY key, DWORD index, WCHAR* name, DWORD* nameSize, DWORD* type,
                         BYTE* data, DWORD* dataSize) {
    return RegEnumValueW(key, index, name, nameSize, nullptr, type, data, dataSize);
}

// The network provider's calls, loaded from "mpr" by name: the export and its type.
template <class C>
struct MprCalls;
template <>
struct MprCalls<char> {
    typedef DWORD(WINAPI* GetUniversalName)(const char* localPath, DWORD infoLevel, void* buffer,
                                            DWORD* bufferSize);
    typedef DWORD(WINAPI* GetConnection)(const char* localName, char* remoteName, DWORD* length);
    static const char* universalName() { return "WNetGetUniversalNameA"; }
    static const char* connection() { return "WNetGetConnectionA"; }
};
template <>
struct MprCalls<WCHAR> {
    typedef DWORD(WINAPI* GetUniversalName)(const WCHAR* localPath, DWORD infoLevel, void* buffer,
                                            DWORD* bufferSize);
    typedef DWORD(WINAPI* GetConnection)(const WCHAR* localName, WCHAR* remoteName,
                                         DWORD* length);
    static const char* universalName() { return "WNetGetUniversalNameW"; }
    static const char* connection() { return "WNetGetConnectionW"; }
};
