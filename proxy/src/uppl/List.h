// List<T>: the framework's ordered list of values, such as the values of one header.
#pragma once

#include <list>

template <typename T>
using List = std::list<T>;
