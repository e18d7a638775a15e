#pragma once
#include <string>
#include <string_view>
#include <vector>

class CQuorvelDoc;

// The world's settings by name, for the Python module: read and written with
// the ranges and messages of the dialogs that edit them.
namespace python_settings {

// Every setting's name, physics first.
std::vector<std::string> Names();
bool Has(std::string_view name);
// Whether the setting holds an integer (the node count, the initial
// mutation, the breeding age) rather than a number.
bool IsInteger(std::string_view name);
double Get(const CQuorvelDoc& doc, std::string_view name);
// Sets it from a value, or from a text read as the dialog's field reads it;
// false, with the world unchanged and the dialog's message ("Please enter a
// number between 0 and 1." and the like), when it is refused.
bool Set(CQuorvelDoc& doc, std::string_view name, double value, std::string& message);
bool Set(CQuorvelDoc& doc, std::string_view name, std::string_view text, std::string& message);

} // namespace python_settings
