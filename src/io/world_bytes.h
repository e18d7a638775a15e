#pragma once
#include <vector>

class CQuorvelDoc;

// The whole world as the bytes of its ".sim" file, made in memory so that a
// save knows it has every byte before it touches the disk. 0 or the error
// number (ENOMEM when memory runs out).
int WorldToBytes(CQuorvelDoc& doc, std::vector<unsigned char>& bytes);
