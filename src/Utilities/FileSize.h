#pragma once

#include <QString>

// A file size for people: decimal units, KB, MB or GB only, never bytes or TB. "Zero KB" for nothing;
// whole KB (at least 1) below a megabyte; MB with one decimal and GB with two, trailing zeros dropped.
// Halves round away from zero, and a value that rounds up to 1000 of a unit moves to the next unit.
QString formatFileSize(qint64 bytes);
