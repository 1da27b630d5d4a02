# Copies one three.js module beside the pages (cmake -DSOURCE=... -DTARGET=...
# -P CopyModule.cmake) with its imports made relative: the examples import
# 'three' and '../utils/X.js', names a browser resolves only through an
# import map, which the pages' script policy ('self', no inline script)
# does not allow. In the program directory every module sits in one folder.
file(READ "${SOURCE}" text)
string(REPLACE "from 'three';" "from './three.module.js';" text "${text}")
string(REGEX REPLACE "from '\\.\\./[a-z]+/([A-Za-z]+\\.js)';" "from './\\1';" text "${text}")
file(WRITE "${TARGET}" "${text}")
