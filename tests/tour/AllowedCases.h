#pragma once

// Where a page itself puts two things on one spot: the layout check's findings that the tour
// lets pass, each with the page's reason.

#include <string>
#include <vector>

struct Finding;

bool IsAllowed(const std::string& page, const Finding& finding);
// One line a case: the pages, the kind, what it concerns and why it is allowed.
std::vector<std::string> AllowedCaseNotes();
