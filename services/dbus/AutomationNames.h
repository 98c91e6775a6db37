#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// Other programs reach a running publication on the session bus. Its bus name comes from the
// program's file name, cut before its first "." ("mybook" for /opt/mybook.bin), lower-cased
// (such names were never told apart by case) and made a valid bus name element, under this
// prefix: "org.tomelet.Runtime.mybook".
inline constexpr const char* AutomationBusPrefix = "org.tomelet.Runtime.";
inline constexpr const char* AutomationInterface = "org.tomelet.Runtime";
// The object answers at the path of the conversation's topic; its one item holds the value
// of the variable a macro read last.
inline constexpr const char* AutomationObjectPath = "/TOMELETDDESERVER";
inline constexpr const char* AutomationItemName = "TOMELETDDEITEM";

// The program's service name: its file name without folder, cut before the first ".".
std::string automationServiceName(std::string_view programPath);

// The bus name of the publication played by the program at `programPath`.
std::string automationBusName(std::string_view programPath);

// What a client means by `service`: a bus name as it stands (one with the prefix, or a
// connection's unique name ":1.42"), otherwise a program's name or path.
std::string busNameOfService(std::string_view service);

} // namespace tomelet
