#pragma once
// Natural order of names: case-insensitive, runs of digits compared as numbers ("2" before "10").
#include <QString>

bool natural_less(const QString& a, const QString& b);
