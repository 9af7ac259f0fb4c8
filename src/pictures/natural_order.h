#pragma once
// Natural order of names: case-insensitive, runs of digits compared as numbers ("2" before "10").
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

bool natural_less(const QString& a, const QString& b);

// The sort key of a name: the natural order of names is the byte order of their keys, with names
// of equal keys ("a01", "a1", "A1") ordered by the names themselves. Sorting many names compares
// keys made once instead of folding and scanning every name at every comparison; the keys of
// most file names are short enough to need no memory of their own.
std::string natural_key(const QString& name);
// natural_key(name) added to the end of `key`.
void append_natural_key(const QString& name, std::string& key);

// The natural order of `names` as indexes into it, for sorting many names at once.
std::vector<std::uint32_t> natural_order_of(const std::vector<QString>& names);
