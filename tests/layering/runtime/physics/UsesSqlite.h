#pragma once
// Physics that keeps its own records: only the save subsystem may include SQLite.
#include <box2d/box2d.h>
#include <sqlite3.h>
