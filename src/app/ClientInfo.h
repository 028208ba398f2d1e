#pragma once
// The start-up configuration document. Only the element that the file layer
// needs is read so far.
#include <string>

// Reads "clientinfo.xml" (archives, then the data folder); an element
// "readfolder" anywhere in it turns on data-folder-first reading, for good.
// Answers whether the document was found.
bool LoadClientInfo(const std::string& fileName = "clientinfo.xml");
