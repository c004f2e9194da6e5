#pragma once
// A task's kind is a column of the task table, so the table's enumeration
// is the one the world uses.

#include "data/RefEnums.h"
