#pragma once

#include "platform/FileError.h"

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// The messages of the fixed English message table, by their numbers (202-256, 300-349; 235,
// 237 and 257-299 are unassigned). A "|" inside a text is a line break when shown; "%s" marks
// where a message takes a name or a value.
enum class MessageId : int {
    Ok = 202,
    InvalidDosFunction = 203,
    FileNotFound = 204,
    InvalidFileNameOrDirectory = 205,
    TooManyFilesOpen = 206,
    AccessDenied = 207,
    InvalidFileHandle = 208,
    NotEnoughMemory = 209,
    InvalidFileAccessCode = 210,
    InvalidDrive = 211,
    CannotRemoveCurrentDirectory = 212,
    DiskReadError = 213,
    DiskFull = 214,
    InvalidFileFormat = 215,
    DiskWriteProtected = 216,
    DriveEmpty = 217,
    CrcError = 218,
    DiskSeekError = 219,
    UnknownMediaType = 220,
    SectorNotFound = 221,
    PrinterOutOfPaper = 222,
    DeviceWriteFault = 223,
    DeviceReadFault = 224,
    HardwareFailure = 225,
    CannotCreateTemporaryFile = 226,
    // Followed directly by the error's number.
    UnknownErrorNumber = 227,
    Unknown = 228,
    ReadOnlyGlobalVariable = 229,
    PlugInAlreadyInstalled = 230,
    NotAPlugIn = 231,
    ThisFileDoesNotExist = 232,
    CannotLoadPlugIn = 233,
    PlugInNameConflict = 234,
    CannotAccessResourceData = 236,
    CancelSendingMailQuestion = 238,
    ActionRequiresParameters = 239,
    SubroutineDoesNotExist = 240,
    MissingQuotationMark = 241,
    SyntaxError = 242,
    CannotLoadImage = 243,
    LabelDoesNotExist = 244,
    FunctionDoesNotExist = 245,
    PageDoesNotExist = 246,
    UnknownCommand = 247,
    CannotConnectToMailHost = 248,
    NoMailServer = 249,
    SendMailCanceled = 250,
    ObjectDoesNotExist = 251,
    InvalidObjectInfoType = 252,
    InvalidRegistryKey = 253,
    LoopNeedsVariable = 254,
    PageChangeNotAllowed = 255,
    NotAnApplication = 256,
    FileCopiedOntoItself = 300,
    CannotCopyFile = 301,
    NotEnoughMemoryOrCorruptProgram = 302,
    FileDoesNotExist = 303,
    PathDoesNotExist = 304,
    DynamicLinkOrSharingError = 305,
    NotEnoughMemoryToStart = 306,
    NeedsOtherWindowsVersion = 307,
    InvalidExecutable = 308,
    MadeForOtherSystem = 309,
    ApplicationAlreadyRunning = 310,
    ApplicationCompressed = 311,
    InvalidLibrary = 312,
    NeedsWin32Extensions = 313,
    NoAssociatedApplication = 314,
    CannotLoadApplication = 315,
    CannotRemoveFolder = 316,
    Cancel = 317,
    FileNotDownloaded = 318,
    Downloading = 319,
    InvalidInputValue = 320,
    RefusedForWebBrowserLink = 321,
    CannotInitializeDebugger = 322,
    FormulaSyntaxError = 323,
    InvalidIntegerValue = 324,
    InvalidCurrencyValue = 325,
    InvalidDecimalValue = 326,
    InvalidBooleanValue = 327,
    InvalidDateValue = 328,
    CannotChangeGlobalVariableType = 329,
    InvalidVariableType = 330,
    MainWindowNotIdentified = 331,
    ApplicationNotFound = 332,
    ApplicationAlreadyAttached = 333,
    ApplicationHasNoMenu = 334,
    ApplicationRefusesDroppedFiles = 335,
    InvalidKey = 336,
    MissingClosingBrace = 337,
    InvalidOperator = 338,
    MissingOperator = 339,
    InvalidExpression = 340,
    ObjectHasNoCaption = 341,
    ObjectHasNoFileName = 342,
    MenuItemDoesNotExist = 343,
    InternetConnectionError = 344,
    NavigationInSinglePageTest = 345,
    ExitOutsideLoop = 346,
    ElementDoesNotExist = 347,
    NeedsVisibleObject = 348,
    OneInternetActionAtATime = 349,
};

std::string GetMessageText(MessageId id);
// The message with its first "%s" replaced by `insertion`.
std::string GetMessageText(MessageId id, std::string_view insertion);
// By number: empty for a number the table does not hold. The player's own code names its
// messages by MessageId; this reads the table as it is numbered.
std::string GetMessageText(int number);

// The text for a file error code (FileErrorCode in platform/FileError.h): empty for none, the
// table's message for the codes it lists, two network texts for networkNameDeleted and
// networkUnreachable, and otherwise message 227 "Unknown Error #" followed directly by the code.
std::string FileErrorText(int code);
// The [LastError] text for a failed file operation's errno value.
std::string fileErrorMessage(int errnoValue);

// Texts for dialogs, pop-ups and menus separate lines with "|": "a||b" is three lines, the
// middle one empty. An empty text is one empty line.
std::vector<std::string> splitDisplayLines(std::string_view text);
// The same text with every "|" replaced by "\n", for widgets that break lines themselves.
std::string expandLineBreaks(std::string_view text);

} // namespace tomelet
