#pragma once
#include <string>

#include "io/document_error.h"

class CQuorvelDoc;

// Open and Save: the world read from and written to a ".sim" file. On failure
// the message for the user is stored in error and false returned; neither
// lets an error escape.

// Empties the world and reads the file into it; a file that fails leaves the
// world empty and modified. On success the world takes the path, unmodified.
bool OnOpenDocument(CQuorvelDoc& doc, const std::string& path, DocumentError& error);
// Writes the world; on success the world takes the path, unmodified.
bool OnSaveDocument(CQuorvelDoc& doc, const std::string& path, DocumentError& error);

// The same, for callers that only show the message.
bool OnOpenDocument(CQuorvelDoc& doc, const std::string& path, std::string& error);
bool OnSaveDocument(CQuorvelDoc& doc, const std::string& path, std::string& error);
