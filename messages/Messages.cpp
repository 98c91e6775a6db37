#include "messages/Messages.h"

#include <algorithm>
#include <iterator>

namespace tomelet {

namespace {

struct Message {
    MessageId id;
    std::string_view text;
};

// Sorted by number, so that a number is found by halving.
constexpr Message Messages[] = {
    {MessageId::Ok, "OK"},
    {MessageId::InvalidDosFunction, "Invalid DOS function!"},
    {MessageId::FileNotFound, "File not found!"},
    {MessageId::InvalidFileNameOrDirectory, "Invalid filename or directory!"},
    {MessageId::TooManyFilesOpen, "Too many files open!"},
    {MessageId::AccessDenied, "Access denied!"},
    {MessageId::InvalidFileHandle, "Invalid file handle!"},
    {MessageId::NotEnoughMemory, "Not enough memory!"},
    {MessageId::InvalidFileAccessCode, "Invalid file access code!"},
    {MessageId::InvalidDrive, "Invalid drive!"},
    {MessageId::CannotRemoveCurrentDirectory, "Cannot remove current directory."},
    {MessageId::DiskReadError, "Disk read error! File may be damaged."},
    {MessageId::DiskFull, "The disk is full!"},
    {MessageId::InvalidFileFormat, "Invalid file format!"},
    {MessageId::DiskWriteProtected, "Disk is write protected!"},
    {MessageId::DriveEmpty, "Drive is empty!"},
    {MessageId::CrcError, "CRC error in data!"},
    {MessageId::DiskSeekError, "Disk seek error!"},
    {MessageId::UnknownMediaType, "Unknown media type!"},
    {MessageId::SectorNotFound, "Sector not found!"},
    {MessageId::PrinterOutOfPaper, "The printer is out of paper!"},
    {MessageId::DeviceWriteFault, "Device write fault!"},
    {MessageId::DeviceReadFault, "Device read fault!"},
    {MessageId::HardwareFailure, "Hardware failure!"},
    {MessageId::CannotCreateTemporaryFile, "Unable to create temporary file!"},
    {MessageId::UnknownErrorNumber, "Unknown Error #"},
    {MessageId::Unknown, "Unknown"},
    {MessageId::ReadOnlyGlobalVariable, "Cannot modify value of read-only global variable"},
    {MessageId::PlugInAlreadyInstalled,
     "This Plug-In is already installed! Shut down and restart Tomelet to reload."},
    {MessageId::NotAPlugIn, "This is not a Tomelet Plug-In!"},
    {MessageId::ThisFileDoesNotExist, "This file does not exist!"},
    {MessageId::CannotLoadPlugIn, "Unable to load this Plug-In!"},
    {MessageId::PlugInNameConflict,
     "This Plug-In's name conflicts with a previously installed Plug-In.|Please contact the "
     "Plug-In vendor."},
    {MessageId::CannotAccessResourceData, "Unable to access resource data."},
    {MessageId::CancelSendingMailQuestion, "Sending eMail. Do you want to cancel?"},
    {MessageId::ActionRequiresParameters, "This action requires %s parameter(s)."},
    {MessageId::SubroutineDoesNotExist, "Action references a subroutine that does not exist."},
    {MessageId::MissingQuotationMark, "This expression is missing a quotation mark."},
    {MessageId::SyntaxError, "Syntax Error!"},
    {MessageId::CannotLoadImage, "Unable to load image."},
    {MessageId::LabelDoesNotExist, "Action references a label that does not exist."},
    {MessageId::FunctionDoesNotExist, "A function with this name does not exist."},
    {MessageId::PageDoesNotExist, "This page does not exist."},
    {MessageId::UnknownCommand, "I don't understand this command!"},
    {MessageId::CannotConnectToMailHost, "Unable to connect to email host:"},
    {MessageId::NoMailServer, "An email server was not specified."},
    {MessageId::SendMailCanceled, "SendMail Canceled."},
    {MessageId::ObjectDoesNotExist, "This object does not exist."},
    {MessageId::InvalidObjectInfoType, "This is not a valid object info type."},
    {MessageId::InvalidRegistryKey, "Invalid registry key!"},
    {MessageId::LoopNeedsVariable, "Loop action requires a variable."},
    {MessageId::PageChangeNotAllowed, "Page change actions are not allowed here."},
    {MessageId::NotAnApplication, "This is not an application! Try another exe file."},
    {MessageId::FileCopiedOntoItself, "File cannot be copied onto itself."},
    {MessageId::CannotCopyFile, "Cannot copy file."},
    {MessageId::NotEnoughMemoryOrCorruptProgram,
     "You do not have enough memory or the|program is corrupt or invalid."},
    {MessageId::FileDoesNotExist, "File does not exist."},
    {MessageId::PathDoesNotExist, "Path does not exist."},
    {MessageId::DynamicLinkOrSharingError,
     "An attempt was made to dynamically link to a task,|or there was a sharing or "
     "network-protection error."},
    {MessageId::NotEnoughMemoryToStart, "There is insufficient memory to start this application."},
    {MessageId::NeedsOtherWindowsVersion,
     "This application requires a different version of Windows."},
    {MessageId::InvalidExecutable,
     "The application's executable file is invalid. Either|it is not a Windows application or "
     "the file is corrupt."},
    {MessageId::MadeForOtherSystem,
     "This application was designed for a different operating system."},
    {MessageId::ApplicationAlreadyRunning,
     "This application is already running and cannot be loaded twice."},
    {MessageId::ApplicationCompressed,
     "This application is compressed. The file must|be decompressed before it can be loaded."},
    {MessageId::InvalidLibrary,
     "A dynamic-link library (DLL) required by this application was invalid."},
    {MessageId::NeedsWin32Extensions, "This application requires Windows 32-bit extensions."},
    {MessageId::NoAssociatedApplication, "No application is associated with this file!"},
    {MessageId::CannotLoadApplication, "Unable to load this application."},
    {MessageId::CannotRemoveFolder, "Unable to remove this folder."},
    {MessageId::Cancel, "Cancel"},
    {MessageId::FileNotDownloaded, "File was not downloaded from remote server."},
    {MessageId::Downloading, "Downloading..."},
    {MessageId::InvalidInputValue, "Invalid input value. Use ESC to abandon changes."},
    {MessageId::RefusedForWebBrowserLink,
     "The %s action cannot originate from a Web Browser link."},
    {MessageId::CannotInitializeDebugger, "Unable to initialize debugger."},
    {MessageId::FormulaSyntaxError, "This mathematical equation contains a syntax error."},
    {MessageId::InvalidIntegerValue, "\"%s\" is not a valid integer value."},
    {MessageId::InvalidCurrencyValue, "\"%s\" is not a valid currency value."},
    {MessageId::InvalidDecimalValue, "\"%s\" is not a valid decimal value."},
    {MessageId::InvalidBooleanValue, "\"%s\" is not a valid boolean value."},
    {MessageId::InvalidDateValue, "\"%s\" is not a valid date value."},
    {MessageId::CannotChangeGlobalVariableType,
     "Cannot change the type of global variable \"%s\"."},
    {MessageId::InvalidVariableType, "\"%s\" is not a valid variable type."},
    {MessageId::MainWindowNotIdentified, "Could not identify application's main window."},
    {MessageId::ApplicationNotFound, "Cannot find application."},
    {MessageId::ApplicationAlreadyAttached, "An application is already attached to %s."},
    {MessageId::ApplicationHasNoMenu, "This application does not have a menu."},
    {MessageId::ApplicationRefusesDroppedFiles, "Application does not accept dropped files."},
    {MessageId::InvalidKey, "Invalid key"},
    {MessageId::MissingClosingBrace, "Missing \"}\""},
    {MessageId::InvalidOperator, "%s is not a valid operator."},
    {MessageId::MissingOperator, "Expression is missing an operator."},
    {MessageId::InvalidExpression, "Invalid expression."},
    {MessageId::ObjectHasNoCaption, "Object does not have a caption."},
    {MessageId::ObjectHasNoFileName, "Object does not have a file name."},
    {MessageId::MenuItemDoesNotExist, "This menu item does not exist."},
    {MessageId::InternetConnectionError, "Internet connection error."},
    {MessageId::NavigationInSinglePageTest,
     "Page navigation is not allowed in single page test mode."},
    {MessageId::ExitOutsideLoop, "Exit action is not valid outside of loop."},
    {MessageId::ElementDoesNotExist, "This element does not exist."},
    {MessageId::NeedsVisibleObject, "Action requires visible object."},
    {MessageId::OneInternetActionAtATime, "Only one Internet action is allowed at a time."},
};

// Also catches a MessageId given a wrong or a second number.
static_assert(std::ranges::adjacent_find(Messages, std::ranges::greater_equal{}, &Message::id) ==
              std::end(Messages));

struct FileError {
    int code;
    MessageId message;
};

constexpr FileError FileErrors[] = {
    {FileErrorCode::InvalidFunction, MessageId::InvalidDosFunction},
    {FileErrorCode::FileNotFound, MessageId::FileNotFound},
    {FileErrorCode::PathNotFound, MessageId::InvalidFileNameOrDirectory},
    {FileErrorCode::TooManyOpenFiles, MessageId::TooManyFilesOpen},
    {FileErrorCode::AccessDenied, MessageId::AccessDenied},
    {FileErrorCode::InvalidHandle, MessageId::InvalidFileHandle},
    {FileErrorCode::NotEnoughMemory, MessageId::NotEnoughMemory},
    {FileErrorCode::InvalidAccessCode, MessageId::InvalidFileAccessCode},
    {FileErrorCode::InvalidDrive, MessageId::InvalidDrive},
    {FileErrorCode::CannotRemoveCurrentFolder, MessageId::CannotRemoveCurrentDirectory},
    {FileErrorCode::DiskReadError, MessageId::DiskReadError},
    {FileErrorCode::DiskFull, MessageId::DiskFull},
    {FileErrorCode::InvalidFileFormat, MessageId::InvalidFileFormat},
    {FileErrorCode::WriteProtected, MessageId::DiskWriteProtected},
    {FileErrorCode::DriveEmpty, MessageId::DriveEmpty},
    {FileErrorCode::CrcError, MessageId::CrcError},
    {FileErrorCode::SeekError, MessageId::DiskSeekError},
    {FileErrorCode::UnknownMedia, MessageId::UnknownMediaType},
    {FileErrorCode::SectorNotFound, MessageId::SectorNotFound},
    {FileErrorCode::PrinterOutOfPaper, MessageId::PrinterOutOfPaper},
    {FileErrorCode::DeviceWriteFault, MessageId::DeviceWriteFault},
    {FileErrorCode::DeviceReadFault, MessageId::DeviceReadFault},
    {FileErrorCode::HardwareFailure, MessageId::HardwareFailure},
    {FileErrorCode::CannotCreateTemporaryFile, MessageId::CannotCreateTemporaryFile},
};

} // namespace

std::string GetMessageText(int number) {
    const auto found =
        std::ranges::lower_bound(Messages, number, std::ranges::less{}, [](const Message& message) {
            return static_cast<int>(message.id);
        });
    if (found == std::end(Messages) || static_cast<int>(found->id) != number) return {};
    return std::string(found->text);
}

std::string GetMessageText(MessageId id) {
    return GetMessageText(static_cast<int>(id));
}

std::string GetMessageText(MessageId id, std::string_view insertion) {
    std::string text = GetMessageText(id);
    if (const std::size_t place = text.find("%s"); place != std::string::npos)
        text.replace(place, 2, insertion);
    return text;
}

std::string FileErrorText(int code) {
    switch (code) {
    case FileErrorCode::None:
        return {};
    case FileErrorCode::NetworkNameDeleted:
        return "The specified network name is no longer available.";
    case FileErrorCode::NetworkUnreachable:
        return "Network unreachable.";
    default:
        break;
    }
    const auto found = std::find_if(std::begin(FileErrors), std::end(FileErrors),
                                    [code](const FileError& error) { return error.code == code; });
    if (found != std::end(FileErrors)) return GetMessageText(found->message);
    return GetMessageText(MessageId::UnknownErrorNumber) + std::to_string(code);
}

std::string fileErrorMessage(int errnoValue) {
    return FileErrorText(fileErrorFromErrno(errnoValue));
}

std::vector<std::string> splitDisplayLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        lines.emplace_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) return lines;
        start = bar + 1;
    }
}

std::string expandLineBreaks(std::string_view text) {
    std::string expanded(text);
    std::replace(expanded.begin(), expanded.end(), '|', '\n');
    return expanded;
}

} // namespace tomelet
