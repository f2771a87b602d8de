// In C, as the component's interfaces are laid out: the documents keep their own object and
// get a copy of their method table with two entries replaced.
#define CINTERFACE
#include "support/xml_component_double.h"

#include "core/owners.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <msxml2.h>

namespace {

// IXMLDOMDocument2 as the XML DOM documents it; the same object answers for it.
const IID kIidDocument2 = {0x2933BF95, 0x7B36, 0x11D2,
                           {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// State of the one living double: the component's own class object, the registration to revoke and
// the records. cookie means something only while registered is true, and real stays null if the
// component could not be reached.
struct Watch {
    IClassFactory* real = nullptr;
    DWORD cookie = 0;
    bool registered = false;
    int made = 0;
    std::vector<std::string> calls;
    std::vector<std::string> bytes;
};

// Null while no double lives; the watched methods test it and then just pass calls on. One pointer
// serves the process, so only one double may live at a time.
Watch* gWatch = nullptr;

// The documents' table outlives every double: a document kept longer only stops being watched.
bool gTableMade = false;
// A writable copy, so the replaced entries touch only the documents pointed at it and not the
// component's own table.
IXMLDOMDocument2Vtbl gTable;
HRESULT(WINAPI* gRealPutAsync)(IXMLDOMDocument2*, VARIANT_BOOL) = nullptr;
HRESULT(WINAPI* gRealGetAsync)(IXMLDOMDocument2*, VARIANT_BOOL*) = nullptr;
HRESULT(WINAPI* gRealLoad)(IXMLDOMDocument2*, VARIANT, VARIANT_BOOL*) = nullptr;

HRESULT WINAPI watchedPutAsync(IXMLDOMDocument2* self, VARIANT_BOOL on) {
    if (gWatch) gWatch->calls.push_back(on ? "async=true" : "async=false");
    return gRealPutAsync(self, on);
}

HRESULT WINAPI watchedLoad(IXMLDOMDocument2* self, VARIANT source, VARIANT_BOOL* loaded) {
    if (!gWatch) return gRealLoad(self, source, loaded);
    // Asked of the document at this moment, through the saved entry; if the call wrote nothing,
    // the record would say true.
    VARIANT_BOOL async = VARIANT_TRUE;
    gRealGetAsync(self, &async);
    std::string call = async ? "load async=true " : "load async=false ";
    // The type must match exactly: a byte array passed by reference is recorded as "other".
    if (source.vt == (VT_ARRAY | VT_UI1) && source.parray) {
        call += "bytes";
        void* data = nullptr;
        std::string bytes;
        if (SUCCEEDED(SafeArrayAccessData(source.parray, &data))) {
            // Elements are one byte each, so the first dimension's count is the length in bytes;
            // zeros inside are kept.
            bytes.assign(static_cast<const char*>(data), source.parray->rgsabound[0].cElements);
            SafeArrayUnaccessData(source.parray);
        }
        // Pushed even when the array could not be opened, as an empty string, so the entries stay
        // in step with the "bytes" calls.
        gWatch->bytes.push_back(bytes);
    } else {
        call += source.vt == VT_BSTR ? "text" : "other";
    }
    gWatch->calls.push_back(call);
    return gRealLoad(self, source, loaded);
}

HRESULT WINAPI factoryQueryInterface(IClassFactory* self, REFIID iid, void** object) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *object = self;
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}
ULONG WINAPI factoryAddRef(IClassFactory*) { return 2; }  // lives as long as the double
ULONG WINAPI factoryRelease(IClassFactory*) { return 1; }
HRESULT WINAPI factoryLockServer(IClassFactory*, BOOL) { return S_OK; }

// Creates the document through the real class object, points it at the watched table, then asks it
// for the interface the caller wanted.
HRESULT WINAPI factoryCreateInstance(IClassFactory*, IUnknown* outer, REFIID iid,
                                     void** object) {
    *object = nullptr;
    IXMLDOMDocument2* document = nullptr;
    HRESULT result = gWatch->real->lpVtbl->CreateInstance(gWatch->real, outer, kIidDocument2,
                                                          reinterpret_cast<void**>(&document));
    if (FAILED(result)) return result;
    if (!gTableMade) {
        // Done once, from the first document. The originals must be saved before the entries are
        // replaced, or the watched methods would call themselves.
        gTable = *document->lpVtbl;
        gRealPutAsync = gTable.put_async;
        gRealGetAsync = gTable.get_async;
        gRealLoad = gTable.load;
        gTable.put_async = watchedPutAsync;
        gTable.load = watchedLoad;
        gTableMade = true;
    }
    document->lpVtbl = &gTable;
    ++gWatch->made;
    // A success gives the caller its own reference; the Release below drops ours, which frees the
    // document if the interface was refused.
    result = document->lpVtbl->QueryInterface(document, iid, object);
    document->lpVtbl->Release(document);
    return result;
}

IClassFactoryVtbl gFactoryTable = {factoryQueryInterface, factoryAddRef, factoryRelease,
                                   factoryCreateInstance, factoryLockServer};
IClassFactory gFactory = {&gFactoryTable};

// COM on the test's thread while a double lives, so its registration stays in that apartment.
ComInitialization* gCom = nullptr;

}  // namespace

XmlComponentDouble::XmlComponentDouble(unsigned long contexts) {
    gCom = new ComInitialization;
    gWatch = new Watch;
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(L"Msxml.DOMDocument", &clsid))) return;
    // The real class object is fetched before ours is registered; afterwards the same request
    // could be answered by ours, and creation would call itself.
    if (FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&gWatch->real))))
        return;
    gWatch->registered =
        SUCCEEDED(CoRegisterClassObject(clsid, reinterpret_cast<IUnknown*>(&gFactory), contexts,
                                        REGCLS_MULTIPLEUSE, &gWatch->cookie));
}

// Revoking comes first, so that no creation arrives once gWatch is gone; COM ends last, because
// the revoke and the release still need it.
XmlComponentDouble::~XmlComponentDouble() {
    if (gWatch->registered) CoRevokeClassObject(gWatch->cookie);
    if (gWatch->real) gWatch->real->lpVtbl->Release(gWatch->real);
    delete gWatch;
    gWatch = nullptr;
    delete gCom;
    gCom = nullptr;
}

bool XmlComponentDouble::registered() const { return gWatch->registered; }
int XmlComponentDouble::documentsMade() const { return gWatch->made; }
std::vector<std::string> XmlComponentDouble::calls() const { return gWatch->calls; }
std::vector<std::string> XmlComponentDouble::loadedBytes() const { return gWatch->bytes; }
