#include "engine/CommandRegistry.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tomelet {
namespace {

// The built-in commands as the command reference lists them: name, id, argument count
// ("1-4" gives a minimum and a maximum), kinds by letter ("-" for none).
constexpr std::string_view ReferenceRows[] = {
    "GotoPage 17 1 T",
    "GotoPageNum 193 1 N",
    "GotoPrevPage 20 0 -",
    "GotoNextPage 21 0 -",
    "GotoFirstPage 18 0 -",
    "GotoLastPage 19 0 -",
    "ReturnToPage 43 0 -",
    "StartSlideShow 161 4 TTTT",
    "PauseSlideShow 195 0 -",
    "StopSlideShow 162 0 -",
    "AlertBox 1 2 MM",
    "MessageBox 30 4 MMMR",
    "InputBox 106 3 MMR",
    "FileOpenBox 71 5 MTTRT",
    "FileSaveBox 72 4 MTTR",
    "FolderBox 126 2 MR",
    "Balloon 2 1-4 MNNN",
    "StickyNote 48 4 NNMN",
    "PopUpImage 36 6 NNFNTN",
    "Menu 28 3-5 NNMNN",
    "MenuEx 29 4-6 NNMRNN",
    "Find 16 1 T",
    "FindFirst 110 2 MT",
    "FindNext 111 0 -",
    "HelpTopic 109 1 T",
    "Exit 7 2 MM",
    "PlayCartoonFile 31 8 NNNNFNNT",
    "PlaySoundFile 33 2 FT",
    "PlayVideoFile 35 6 NNNNFT",
    "StopMedia 49 1 T",
    "MCICommand 27 1 T",
    "PlayTone 34 1 N",
    "SoundBuzzer 47 0 -",
    "SystemSound 114 1 T",
    "GetVolume 61 2 TR",
    "SetVolume 60 2 TN",
    "FileCopy 8 2 TT",
    "FileErase 10 1 T",
    "FileSize 202 2 TR",
    "FileExists 11 2 TR",
    "FileRename 213 2 TT",
    "FolderExists 190 2 TR",
    "CreateFolder 105 1 T",
    "RemoveFolder 130 1 T",
    "ExtractFile 117 2 FT",
    "FileList 189 3 TTR",
    "FileRead 13 3 DNR",
    "FileWrite 15 3 DNT",
    "FileInsLine 12 2 DN",
    "FileDelLine 9 2 DN",
    "FileLen 14 2 DR",
    "FileToVar 196 2 DR",
    "ExtractFilePath 76 2 TR",
    "ExtractFileName 77 2 TR",
    "ExtractFileExt 78 2 TR",
    "ExtractFileDrive 79 2 TR",
    "ChangeFileExt 191 3 TTR",
    "RegistryRead 112 3 TTR",
    "RegistryWrite 113 3 TTT",
    "PrintPage 39 1-2 TT",
    "PrintImageFile 38 2 FN",
    "PrintImageFileWH 133 3 FNN",
    "PrintTextFile 41 3 MMF",
    "PrintDataFile 37 3 MMF",
    "SetPrinterOrientation 143 1 T",
    "PrintSetup 40 1 R",
    "StrIns 51 4 TTNR",
    "StrDel 50 4 TNNR",
    "StrLen 52 2 TR",
    "SubStr 53 4 TNNR",
    "SearchStr 44 3-4 TTRT",
    "StrUpper 57 2 TR",
    "StrLower 58 2 TR",
    "StrReplace 59 4-5 TTTRT",
    "StrParse 120 4 TTRR",
    "PopulateStr 207 2 TR",
    "StrRegexIsMatch 214 3 TTR",
    "StrRegexPos 215 3 TTR",
    "StrRegexList 216 4 TTTR",
    "StrRegexSplit 217 4 TTTR",
    "StrRegexReplace 218 5 TTTTR",
    "StrRegexSubstitute 219 4 TTTR",
    "ShowObject 62 3 ONN",
    "HideObject 63 3 ONN",
    "EnableObject 65 1 O",
    "DisableObject 64 1 O",
    "GetObjectInfo 66 3 OTR",
    "MoveObject 67 3 ONN",
    "MoveObjectAlongPath 164 4-5 OTTTT",
    "StopMovingObject 165 1 O",
    "SizeObject 68 3 ONN",
    "ObjectToFront 124 1 O",
    "ObjectToBack 125 1 O",
    "FocusObject 107 1 O",
    "RefreshObject 69 1 O",
    "GetObjectHandle 108 2 OR",
    "SetObjectFill 156 4 OTTT",
    "SetObjectLine 157 4 OTTT",
    "SetObjectFont 158 5-6 OTTTTT",
    "SetObjectCaption 159 2 OT",
    "SetObjectFileName 160 2 OF",
    "GIFPlay 87 2 ON",
    "GIFStop 88 1 O",
    "MediaPlayerPlay 101 1 O",
    "MediaPlayerStop 102 1 O",
    "MediaPlayerPause 103 1 O",
    "MediaPlayerRewind 104 1 O",
    "TimerStart 89 2 ON",
    "TimerStop 90 1 O",
    "ListBoxGetItem 91 3 ONR",
    "ListBoxAddItem 92 3 ONT",
    "ListBoxMoveItem 98 3 ONN",
    "ListBoxDeleteItem 93 2 ON",
    "ListBoxChangeItem 94 3 ONT",
    "ListBoxSize 95 2 OR",
    "ListBoxFindItem 96 3 OTR",
    "ListBoxSort 97 1-2 OT",
    "TrackBarSetMin 99 2 ON",
    "TrackBarSetMax 100 2 ON",
    "BrowserGoTo 80 2 OF",
    "BrowserBack 81 1 O",
    "BrowserForward 82 1 O",
    "BrowserHome 83 1 O",
    "BrowserSearch 84 1 O",
    "BrowserPrint 85 1-2 OT",
    "BrowserStop 86 1 O",
    "BrowserExport 132 2 OR",
    "BrowserFind 163 1 O",
    "BrowserLoadFromStr 187 2 OT",
    "BrowserExecScript 199 3 OTT",
    "BrowserGetElement 200 3 OTR",
    "BrowserSetElement 201 3 OTT",
    "ArticleJumpTo 116 2 OT",
    "PictureMagnify 122 2 ON",
    "FlashPlay 138 2 OT",
    "FlashPause 180 1 O",
    "FlashStop 139 1 O",
    "FlashRewind 140 1 O",
    "FlashGotoFrame 141 2 ON",
    "FlashForward 170 1 O",
    "FlashBack 171 1 O",
    "FlashGetVar 172 3 OTR",
    "FlashSetVar 173 3 OTT",
    "SetPageBackground 203 6 TTTTFT",
    "SetPageEffect 204 3 TTT",
    "ShowMasterPage 205 1 T",
    "HideMasterPage 206 1 T",
    "ShowMenuItem 181 1 I",
    "HideMenuItem 182 1 I",
    "EnableMenuItem 183 1 I",
    "DisableMenuItem 184 1 I",
    "CheckInternetConnection 174 1 R",
    "ConnectToInternet 175 1 R",
    "DisconnectFromInternet 176 0 -",
    "InternetLink 25 1 T",
    "SendMail 115 5-6 TTMMTT",
    "DownloadFile 177 3 TTT",
    "InternetFileExists 178 2-3 TRT",
    "InternetFileSize 179 2-3 TRT",
    "InternetPost 197 3-4 TTRT",
    "InternetGet 198 3 TRT",
    "Run 129 3-5 TTTTR",
    "RunInRectangle 154 6 OTTTTR",
    "CloseApp 144 2 TT",
    "IsAppRunning 145 2 TR",
    "SendKeys 45 2 TT",
    "SendMenuCommand 146 2 TT",
    "DropFile 147 2 TT",
    "SetWindowPos 148 5 TNNNN",
    "GetWindowPos 149 5 TRRRR",
    "BringAppToFront 150 1 T",
    "SendAppToBack 151 1 T",
    "DisableApp 152 1 T",
    "EnableApp 153 1 T",
    "RunTomelet 137 2 TT",
    "ExecuteAddOn 6 2 TT",
    "DOSCommand 5 3 TTT",
    "ImageWindow 24 4 MNNF",
    "TextWindow 55 7 MNNNNFT",
    "CloseWindow 3 1 T",
    "CustomWindow 135 5 MNNOT",
    "CloseCustomWindow 136 1 O",
    "If 23 3 XTX",
    "IfEx 167 1 T",
    "While 56 3 XTX",
    "WhileEx 155 1 T",
    "ExitWhile 169 0 -",
    "Loop 123 3 NNR",
    "ExitLoop 168 0 -",
    "GotoLine 22 1 X",
    "Call 70 1 T",
    "GoSub 118 1 T",
    "Return 119 0 -",
    "PlayAction 212 1 T",
    "SetMousePos 127 2 NN",
    "GetMousePos 131 2 RR",
    "ClickMouse 128 0 -",
    "Math 26 3 NNR",
    "Random 42 2 NR",
    "DateToNum 185 3 TTR",
    "NumToDate 186 3 NTR",
    "Delay 4 1 N",
    "SystemInfo 54 2 TR",
    "Suspend 134 1 T",
    "ShowErrors 166 1 T",
    "LoadIcon 192 2 FT",
    "DebugBreakPoint 188 1 T",
    "SetVar 46 2 RX",
    "DefineVar 142 5 RTTTX",
    "SaveVariables 73 1 T",
    "LoadVariables 74 1 T",
    "ClearVariables 75 0-1 R",
    "DeleteArray 121 2 RN",
    "GetArrayInfo 194 4 RRRR",
};

struct ReferenceRow {
    std::string name;
    std::int32_t id = 0;
    int minimum = 0;
    int maximum = 0;
    std::vector<ArgumentKind> kinds;
};

ArgumentKind kindOfLetter(char letter) {
    static const std::pair<char, ArgumentKind> letters[] = {
        {'T', ArgumentKind::Text},     {'M', ArgumentKind::Message},
        {'N', ArgumentKind::Number},   {'X', ArgumentKind::Mixed},
        {'F', ArgumentKind::FileName}, {'R', ArgumentKind::Variable},
        {'D', ArgumentKind::DataFile}, {'O', ArgumentKind::ObjectName},
        {'I', ArgumentKind::MenuItem},
    };
    for (const auto& [known, kind] : letters) {
        if (known == letter) return kind;
    }
    ADD_FAILURE() << "unknown kind letter " << letter;
    return ArgumentKind::None;
}

ReferenceRow parseRow(std::string_view text) {
    std::istringstream stream{std::string(text)};
    ReferenceRow row;
    std::string count;
    std::string letters;
    stream >> row.name >> row.id >> count >> letters;
    const auto dash = count.find('-');
    row.minimum = std::stoi(count.substr(0, dash));
    row.maximum = dash == std::string::npos ? row.minimum : std::stoi(count.substr(dash + 1));
    if (letters != "-") {
        for (char letter : letters)
            row.kinds.push_back(kindOfLetter(letter));
    }
    return row;
}

TEST(CommandRegistryTableTest, BuiltInGroupHoldsEveryCommandOfTheReferenceInItsOrder) {
    CommandRegistry registry;
    ASSERT_EQ(registry.groups().size(), 1u);
    const ActionGroupRec& group = *registry.groups().front();
    EXPECT_EQ(group.name, "_TLK");
    EXPECT_EQ(group.file, "");
    EXPECT_EQ(group.kind, GroupKind::BuiltIn);
    EXPECT_EQ(group.library, nullptr);
    ASSERT_EQ(std::size(ReferenceRows), 214u);
    ASSERT_EQ(group.actions.size(), std::size(ReferenceRows));
    EXPECT_EQ(group.count, 214);

    for (std::size_t index = 0; index < std::size(ReferenceRows); ++index) {
        const ReferenceRow expected = parseRow(ReferenceRows[index]);
        const ActionRec& action = *group.actions[index];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(action.name, expected.name);
        EXPECT_EQ(action.id, expected.id);
        EXPECT_EQ(action.minimum, expected.minimum);
        EXPECT_EQ(action.maximum, expected.maximum);
        EXPECT_FALSE(action.hidden);
        ASSERT_EQ(expected.kinds.size(), static_cast<std::size_t>(expected.maximum));
        for (std::size_t argument = 0; argument < MaximumArgumentCount; ++argument) {
            const ArgumentKind kind =
                argument < expected.kinds.size() ? expected.kinds[argument] : ArgumentKind::None;
            EXPECT_EQ(action.kinds[argument], kind) << "argument " << argument + 1;
        }
        const ActionLookup found = registry.FindAction(expected.name);
        EXPECT_EQ(found.action, &action);
        EXPECT_EQ(found.group, &group);
    }
}

TEST(CommandRegistryTableTest, RegisteringAgainStartsFromAnEmptyRegistry) {
    CommandRegistry registry;
    ActionGroupRec& plugIn =
        registry.RegisterGroup("Extra", "extra.so", nullptr, GroupKind::PlugIn);
    registry.AddAction(plugIn, 1, "ExtraCommand", {}, 0, 0);
    registry.RegisterBuiltInCommands();
    ASSERT_EQ(registry.groups().size(), 1u);
    EXPECT_EQ(registry.groups().front()->actions.size(), 214u);
    EXPECT_FALSE(registry.FindAction("ExtraCommand"));
    EXPECT_TRUE(registry.FindAction("GotoPage"));
}

} // namespace
} // namespace tomelet
