#pragma once

#include "objects/browser/TTomeletWebBrowser.h"
#include "objects/core/FindObject.h"
#include "package/Package.h"
#include "tests/package/PackageFixture.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <functional>
#include <string>
#include <string_view>

namespace tomelet::testing {

// Page One shows the embedded help page, with a picture beside it in a folder the package
// does not have, a script link and a form; a second browser without enhanced security, with
// tool bar and status bar; page Two has a browser that never shows. A menu item takes Ctrl+A.
inline constexpr std::string_view Publication =
    "TITLE=My Book\nSCREENWIDTH=800\nSCREENHEIGHT=600\nSHOWERRORS=No\n"
    "SUBROUTINEACTION=:Refused\xB6LoadVariables \"vars.txt\"\xB6SetVar \"[Sub]\" \"ran on\"\n"
    "MENUBEGIN\nMENUNAME=Edit\nMENUBEGIN\nMENUNAME=All\nMENUTEXT=Everything\nMENUKEY=16449\n"
    "MENUACTION=SetVar \"[Menu]\" \"[Menu]chosen;\"\n"
    "MENUNAME=Undo\nMENUKEY=16474\nMENUACTION=SetVar \"[Menu]\" \"[Menu]undo;\"\n"
    "MENUNAME=Copy\nMENUKEY=16451\nMENUACTION=SetVar \"[Menu]\" \"[Menu]copy;\"\nMENUEND\nMENUEND\n"
    "NEWPAGE=One\n"
    "OBJECTTYPE=14\nNAME=Web\nX=0\nY=0\nW=500\nH=400\nFILENAME=help.htm\nURLVARNAME=Url\n"
    "TITLEVARNAME=Title\nNAVCOMPACTION=SetVar \"[Loads]\" \"[Loads]+1\"\n"
    "OBJACTION=SetVar \"[Before]\" \"[Before][Url];\"\xB6If \"[Block]\" \"=\" \"yes\"\xB6"
    "SetVar \"[Url]\" \"\"\xB6"
    "EndIf\n"
    "OBJECTTYPE=14\nNAME=Open\nX=500\nY=0\nW=300\nH=300\nENHSECURITY=No\nFILENAME=about:blank\n"
    "SHOWTOOLBAR=Yes\nSHOWSTATUSBAR=Yes\nVARNAME=Status\n"
    "NEWPAGE=Two\n"
    "OBJECTTYPE=14\nNAME=Hidden\nX=0\nY=0\nW=100\nH=100\nFILENAME=help.htm\n";

inline const std::string HelpPage =
    "<html><head><title>Help</title></head><body>"
    "<img id=logo src=\"img/logo.gif\">"
    "<a id=link href=\"tomelet:SetVar%20%22[Linked]%22%20%22yes%22\">run</a>"
    "<a id=titled href=\"mybook:SetVar%20%22[Titled]%22%20%22yes%22\">title</a>"
    "<form name=f><input name=w id=w value=start></form>"
    "</body></html>";

class BrowserTest : public ScriptedWindowFixture {
protected:
    explicit BrowserTest(std::string_view publication = Publication) {
        // No GPU where tests run; the engine draws in software.
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage", 0);
        const std::filesystem::path packageFile = folder_ / "book.pkg";
        writePackage(packageFile,
                     {stored("help.htm", HelpPage),
                      stored("logo.gif", pngBytes(QSize(16, 12), Qt::red)),
                      stored("secret.txt", "embedded secret"),
                      stored("BrowserPrevBtn.png", pngBytes(QSize(60, 24), Qt::blue))});
        EXPECT_TRUE(succeeded(Package::instance().OpenPackage(packageFile)));
        // The window's pictures come through the fixture's own package.
        EXPECT_TRUE(succeeded(package_.OpenPackage(packageFile)));
        createScriptedWindow(publication);
        showAndStart();
    }
    ~BrowserTest() override { Package::instance().ClosePackage(false); }

    TTomeletWebBrowser& browser(std::string_view name) {
        return dynamic_cast<TTomeletWebBrowser&>(*FindObject(window_->pageList(), {}, name).object);
    }
    // A page's answer, through the commands a publication has.
    std::string pageValue(std::string_view object, std::string_view expression) {
        run("BrowserExecScript \"" + std::string(object) +
            "\" \"document.getElementById('w').value = " + std::string(expression) +
            "\" \"JavaScript\"\nBrowserGetElement \"" + std::string(object) +
            "\" \"w\" \"[Answer]\"");
        EXPECT_EQ(variable("LastError"), "");
        return variable("Answer");
    }
    bool waitFor(const std::function<bool()>& done) { return processUntil(done, 20000); }
    bool loaded(std::string_view name) {
        return waitFor(
            [&] { return browser(name).view() && !browser(name).view()->title().isEmpty(); });
    }
};

// Texts of script lines that reach a page unchanged: "[" and "]" would be variables, and a
// double quote ends the argument.
inline std::string literal(std::string text) {
    std::string result;
    for (const char character : text) {
        if (character == '[')
            result += "[#91]";
        else if (character == ']')
            result += "[#93]";
        else if (character == '"')
            result += "[#34]";
        else
            result += character;
    }
    return result;
}

} // namespace tomelet::testing
