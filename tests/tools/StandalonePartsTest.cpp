// Which large parts of the player a publication's standalone program carries: the web engine
// for browser and Flash objects, the media stack for media objects and sound commands.

#include "tools/StandaloneParts.h"

#include "package/InputStream.h"
#include "package/PublicationTextReader.h"
#include "tests/shell/PlayerProcessFixture.h"

namespace tomelet {
namespace {

using testing::key;

StandaloneParts partsOf(const std::string& text) {
    MemoryInputStream stream(text);
    const PublicationReadResult read = readPublicationText(stream);
    EXPECT_TRUE(read.success) << read.errorMessage;
    return standalonePartsOf(read.model);
}

TEST(StandalonePartsTest, ThePublicationsObjectsAndCommandsTell) {
    const std::string object = "X=0\r\nY=0\r\nW=100\r\nH=50\r\n";
    const struct {
        const char* name;
        std::string text;
        bool webEngine;
        bool media;
    } cases[] = {
        {"buttons only", "OBJECTTYPE=3\r\nNAME=Go\r\n" + object, false, false},
        {"browser", "OBJECTTYPE=14\r\nNAME=Web\r\n" + object, true, false},
        {"Flash", "OBJECTTYPE=22\r\nNAME=Movie\r\n" + object, true, false},
        {"media player", "OBJECTTYPE=18\r\nNAME=Video\r\n" + object, false, true},
        {"sound in a button's script",
         "OBJECTTYPE=3\r\nNAME=Go\r\n" + object +
             key("OBJACTION", "SetVar \"[a]\" \"1\"|playsoundfile \"click.wav\" \"\""),
         false, true},
        {"tone in the start-up script", key("STARTUPACTION", "  PlayTone \"440\""), false, true},
        {"a sound command only named in text",
         key("STARTUPACTION", "SetVar \"[a]\" \"PlaySoundFile\"|// PlayVideoFile"), false, false},
        {"browser in a group",
         "OBJECTTYPE=20\r\nNAME=Group\r\n" + object +
             "GROUPBEGIN\r\nOBJECTTYPE=14\r\nNAME=Web\r\n" + object + "GROUPEND\r\n",
         true, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const StandaloneParts parts = partsOf("TITLE=Parts\r\nNEWPAGE=One\r\n" + testCase.text);
        EXPECT_EQ(parts.webEngine, testCase.webEngine);
        EXPECT_EQ(parts.media, testCase.media);
    }
}

} // namespace
} // namespace tomelet
