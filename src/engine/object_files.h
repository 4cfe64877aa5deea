#pragma once
// The object file header and the settings line are read by the content
// readers (content/object_file_records.h); the object acts on them in
// engine/object_files.cpp (CoreGameObject::LoadDataFile, LoadChildrenObjects,
// ApplySettings).
#include "content/object_file_records.h"
