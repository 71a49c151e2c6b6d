// The list of objects a grid shows; the grid never owns it nor its objects.
#pragma once

#include <QList>

class CObject;
using CObList = QList<CObject*>;
