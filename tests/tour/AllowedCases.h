#pragma once

// Where a page itself puts two things on one spot: the cases the layout check lets pass, each
// with the page's reason.

#include <string>

struct Finding;

bool IsAllowed(const std::string& page, const Finding& finding);
