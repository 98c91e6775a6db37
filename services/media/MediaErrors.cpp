/*
 * Turns media error codes into their fixed English texts, each starting with "MCI:".
 * mediaErrorText picks the text by code. Any code without a case of its own, Internal among them,
 * gets a generic internal-error text that carries the number, for example "code 277".
 * mediaErrorTextWithoutFirstWord builds on mediaErrorText and drops everything up to and including
 * the first blank.
 */
#include "services/media/MediaErrors.h"

namespace tomelet {

std::string mediaErrorText(int code) {
    switch (code) {
    case MediaError::None:
        return "MCI: The command completed without an error.";
    case MediaError::InvalidDeviceId:
        return "MCI: Invalid device ID. Use the ID given to the device when it was opened.";
    case MediaError::UnrecognizedKeyword:
        return "MCI: The driver cannot recognize the specified command parameter.";
    case MediaError::UnrecognizedCommand:
        return "MCI: The driver cannot recognize the specified command.";
    case MediaError::Hardware:
        return "MCI: There is a problem with your media device. Make sure it is working "
               "correctly.";
    case MediaError::InvalidDeviceName:
        return "MCI: The specified device is not open or is not recognized.";
    case MediaError::MissingCommandString:
        return "MCI: No command was specified.";
    case MediaError::BadInteger:
        return "MCI: The specified integer is invalid for this command.";
    case MediaError::MissingParameter:
        return "MCI: The specified command requires a parameter. Please supply one.";
    case MediaError::UnsupportedFunction:
        return "MCI: The device cannot carry out the specified command.";
    case MediaError::FileNotFound:
        return "MCI: Cannot find the specified file. Make sure the path and filename are "
               "correct.";
    case MediaError::DeviceNotReady:
        return "MCI: The device is not ready.";
    case MediaError::OutOfRange:
        return "MCI: The specified parameter is out of range for the specified command.";
    case MediaError::DuplicateAlias:
        return "MCI: The specified alias is already being used in this application. Use a "
               "unique alias.";
    case MediaError::BadConstant:
        return "MCI: The specified parameter value is invalid for this command.";
    case MediaError::MissingDeviceName:
        return "MCI: The specified command requires an alias, file, driver, or device name. "
               "Please supply one.";
    case MediaError::BadTimeFormat:
        return "MCI: The specified time format is invalid.";
    case MediaError::CannotPlayFile:
        return "MCI: The file cannot be played on the specified device. The file may be "
               "corrupt or in a format this player does not read.";
    default:
        return "MCI: An internal error occurred (code " + std::to_string(code) + ").";
    }
}

std::string mediaErrorTextWithoutFirstWord(int code) {
    const std::string text = mediaErrorText(code);
    const std::size_t blank = text.find(' ');
    // "MCI: The device is not ready." becomes "The device is not ready."; a text with no blank is
    // returned whole.
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

} // namespace tomelet
