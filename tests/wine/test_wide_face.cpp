// The host double's Unicode face on a real DLL (FakeW.dll, tests/wine/plugins): the exports
// found by their plain names and called with the host's convention, the host's record sizes,
// wide names of the panel arriving on the clipboard, settings that outlive a load.
#include "support/wine_check.h"

#include "wide_face.h"

#include <memory>
#include <string>

namespace {

const farw::Uuid kItemGuid = {0x0FA4E002, 0x7E57, 0x4D11,
                              {0x9A, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};

std::unique_ptr<WideHostDouble> makeHost() {
    std::unique_ptr<WideHostDouble> host(new WideHostDouble(makeWidePluginModule("FakeW.dll")));
    PanelSetup panel;
    panel.curDir = "C:\\";
    panel.parentEntry = false;
    panel.items = {{u8"日本語.txt", true}, {u8"Ωmega ŁÓDŹ.doc", true}, {"plain.txt"},
                   {u8"𝄞 clef.txt", true}};
    host->setPanel(panel);
    host->setMessages({u8"Меню Ω"});
    return host;
}

}  // namespace

TEST_CASE(fake_unicode_plugin_keeps_every_character) {
    std::unique_ptr<WideHostDouble> host = makeHost();
    REQUIRE(host->load());
    CHECK_EQ_STR(host->rejection(), "");
    WidePluginInfoCall info = host->getPluginInfo();
    CHECK_EQ_INT(info.record.StructSize, sizeof(void*) == 8 ? 104 : 64);
    REQUIRE(info.pluginMenu.size() == 1);
    CHECK_EQ_STR(info.pluginMenu[0].text, "FakeW");
    host->queueAnswer(0);
    host->open(&kItemGuid);
    REQUIRE(host->menus.size() == 1);
    CHECK_EQ_STR(host->menus[0].title.text, u8"Меню Ω");
    CHECK_EQ_STR(host->menus[0].items[0].text.text, u8"&1 日本");
    std::u16string clip;
    CHECK(hostClipboardUnicode(&clip));
    CHECK_EQ_STR(wideToUtf8(clip), u8"日本語.txt\r\nΩmega ŁÓDŹ.doc\r\n𝄞 clef.txt\r\n");
    CHECK_EQ_STR(host->commandLine, sizeof(void*) == 8 ? "280 392" : "140 196");
    host->exitFar();
    host->unload();
}

TEST_CASE(fake_unicode_plugin_settings_outlive_a_load) {
    std::unique_ptr<WideHostDouble> host = makeHost();
    REQUIRE(host->load());
    farw::Uuid plugin = host->pluginGuid();
    CHECK_EQ_INT(host->configure(&kItemGuid), 1);
    host->unload();
    REQUIRE(host->load());
    CHECK_EQ_INT(host->configure(&kItemGuid), 1);
    const WideSetting* runs = host->setting(plugin, "Runs");
    REQUIRE(runs != nullptr);
    CHECK_EQ_INT(runs->number, 2);
    host->unload();
}
