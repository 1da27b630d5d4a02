/*
 * Holds the current request in one global pointer. Each scope installs its own request and its
 * destructor restores the previous one, so nested scopes unwind in order.
 */
#include "MainUIWin/PagePictures.h"

#include <algorithm>

namespace {

PagePictures* g_requested = nullptr;

}  // namespace

bool PagePictures::Wants(const std::string& name) const {
  return std::find(wanted.begin(), wanted.end(), name) != wanted.end();
}

PagePictures* RequestedPagePictures() { return g_requested; }

PagePicturesScope::PagePicturesScope(PagePictures* pictures) : previous_(g_requested) {
  g_requested = pictures;
}

PagePicturesScope::~PagePicturesScope() { g_requested = previous_; }
