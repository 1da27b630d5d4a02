// The pictures a pass of a dialog's command draws for the browser
// front-end's page. The page's driver asks for them before it runs the pass;
// the command draws them in that same pass, of the product it shows, into
// memory instead of files: the fan and sound diagrams of the selected unit
// (SVG), the model preview of the room-side product (PNG). So a change of a
// page is one pass of its command, and its pictures never touch the disk.
//
// One pass at a time, as the driver runs them (the output capture needs
// that too); the request belongs to the caller and outlives its scope.
#ifndef KORRIN_MAINUIWIN_PAGEPICTURES_H_
#define KORRIN_MAINUIWIN_PAGEPICTURES_H_

#include <map>
#include <string>
#include <vector>

struct PagePictures {
  std::vector<std::string> wanted;           // "fan", "sound" or "preview"
  std::map<std::string, std::string> drawn;  // name -> the picture's bytes
  bool Wants(const std::string& name) const;
};

// The request of the pass running now; null in a run of the command line.
PagePictures* RequestedPagePictures();

// Makes pictures the request of the passes run while the scope lives.
class PagePicturesScope {
 public:
  explicit PagePicturesScope(PagePictures* pictures);
  ~PagePicturesScope();
  PagePicturesScope(const PagePicturesScope&) = delete;
  PagePicturesScope& operator=(const PagePicturesScope&) = delete;

 private:
  PagePictures* previous_;
};

#endif  // KORRIN_MAINUIWIN_PAGEPICTURES_H_
