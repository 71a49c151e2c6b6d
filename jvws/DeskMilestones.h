// Milestones of the desk's start and of a child's way in (the start-up picture shown, the
// selection screen painted, a child chosen, the desk painted), logged under the category
// "joyvale.desk.timing" with the time on the monotonic clock and the process's peak resident
// memory. The category is off unless turned on, as the desk's benchmark does through
// QT_LOGGING_RULES; a line reads "<milestone> <ms> ms <peak> KiB".
#pragma once

#include <QLoggingCategory>

class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcDeskTiming)

void LogDeskMilestone(const char* milestone);

// Logs `milestone` for `widget`'s first paint, once the event loop has turned: by then the
// whole window, with its child widgets, is painted. Later paints log nothing.
void LogDeskMilestoneAfterPaint(QWidget* widget, const char* milestone);
