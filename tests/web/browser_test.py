#!/usr/bin/env python3
"""The browser front-end in a real browser: headless chromium, driven
through chromedriver, uses the four dialog pages of "Korrin ui" as a person
would, and takes a screenshot of each page.

Usage: browser_test.py PROGRAM QPDC [--screenshots DIRECTORY]
"""

import argparse
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webdriver  # noqa: E402

PROGRAM = None
QPDC = None
SCREENSHOTS = None


class DialogPages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Each process is ended by a clean-up registered as soon as it has
        # started: clean-ups run also when a later step of the set-up fails,
        # which tearDownClass would not. They run in reverse order.
        cls.root = tempfile.mkdtemp(prefix="korrin-browser-")
        cls.addClassCleanup(shutil.rmtree, cls.root, ignore_errors=True)
        cls.environment = dict(os.environ)
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                                 ("XDG_STATE_HOME", "state"), ("TMPDIR", "tmp")):
            os.makedirs(os.path.join(cls.root, folder))
            cls.environment[variable] = os.path.join(cls.root, folder)
        cls.downloads = os.path.join(cls.root, "downloads")
        os.makedirs(cls.downloads)
        cls.portal = start_portal(os.path.join(cls.root, "portal"), os.path.dirname(PROGRAM))
        cls.addClassCleanup(end_process, cls.portal["process"])
        cls.environment["KORRIN_PORTAL_URL"] = cls.portal["url"]
        cls.environment["KORRIN_PORTAL_CA_BUNDLE"] = cls.portal["ca"]
        cls.server = subprocess.Popen([PROGRAM, "ui"], env=cls.environment,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        cls.addClassCleanup(end_process, cls.server)
        line = read_line(cls.server.stdout, 60)
        found = re.search(r"(http://127\.0\.0\.1:\d+/[0-9a-f]{32}/)", line)
        if not found:
            end_process(cls.server)
            raise RuntimeError("Korrin ui printed no address: %r %r" % (line, cls.server.stderr.read()))
        cls.address = found.group(1)
        cls.browser = webdriver.Browser(cls.downloads, os.path.join(cls.root, "chromium"))
        cls.addClassCleanup(cls.browser.close)

    @classmethod
    def tearDownClass(cls):
        # The clean-ups end the browser and the portal; the server must end
        # by itself on SIGTERM, with exit code 0.
        cls.browser.close()
        cls.server.terminate()
        status = cls.server.wait(timeout=60)
        errors = cls.server.stderr.read()
        if status != 0:
            raise RuntimeError("Korrin ui ended with %d: %s" % (status, errors))

    # What a person does on a page, each followed by the wait for the answer.

    def open(self, page):
        self.browser.open(self.address + page)
        self.browser.wait_for(lambda: self.browser.script(
            "return document.body.dataset.ready === 'true' || document.body.dataset.page === 'index' && "
            "document.querySelectorAll('#dialogs a').length > 0"), "the page " + page)

    def passes(self):
        return int(self.browser.script("return document.body.dataset.passes || '0'"))

    def after_pass(self, action):
        before = self.passes()
        action()
        self.browser.wait_for(lambda: self.passes() > before, "the answer to a change")

    def type_into(self, option, text):
        field = self.browser.find("#field-" + option)
        # Select what the field holds and type over it, then leave the field.
        self.after_pass(lambda: field.send_keys(
            webdriver.CONTROL + "a" + "\ue000" + webdriver.DELETE + text + webdriver.TAB))

    def choose(self, option, text):
        if self.chosen(option) == text:
            return  # choosing it again changes nothing, and sends nothing
        value = self.browser.script(
            "for (const o of document.querySelectorAll('#field-' + arguments[0] + ' option'))"
            "  if (o.textContent === arguments[1]) return o.value;"
            "return null;", option, text)
        self.assertIsNotNone(value, "%s offers no '%s': %s" % (option, text, self.offered(option)))
        self.after_pass(lambda: self.browser.find(
            '#field-%s option[value="%s"]' % (option, value)).click())

    def tick(self, css):
        self.after_pass(lambda: self.browser.find(css).click())

    def offered(self, option):
        return self.browser.script(
            "return Array.from(document.querySelectorAll('#field-' + arguments[0] + ' option'))"
            ".filter(o => o.value !== '').map(o => o.textContent);", option)

    def chosen(self, option):
        return self.browser.script(
            "const s = document.getElementById('field-' + arguments[0]);"
            "return s.selectedIndex < 0 ? null : s.options[s.selectedIndex].textContent;", option)

    def messages(self):
        return self.browser.script(
            "return Array.from(document.querySelectorAll('#messages li')).map(l => l.textContent);")

    def picture(self, name):
        """The address and the bytes (as text) of a shown picture; None without one."""
        return self.browser.script(
            "const img = document.querySelector('#picture-' + arguments[0] + ' img');"
            "if (!img) return null;"
            "return fetch(img.src).then(r => r.text()).then(t => [img.getAttribute('src'), t]);",
            name)

    def download(self, button, suffix):
        """Clicks a download button once the page has settled; the file's path."""
        self.browser.wait_for(lambda: self.browser.script(
            "return !document.body.classList.contains('working') &&"
            "  Array.from(document.images).every(i => i.complete);"), "the page to settle")
        self.assertTrue(self.browser.find(button).enabled(), button + " is not enabled")

        def arrived():
            return [name for name in os.listdir(self.downloads)
                    if name.endswith(suffix) and not name.endswith(".crdownload")]

        self.browser.find(button).click()
        try:
            return os.path.join(self.downloads, self.browser.wait_for(
                arrived, "the " + suffix + " download", timeout=30)[0])
        except webdriver.WebDriverError as error:
            seen = "the page says %s; the downloads hold %s" % (
                self.messages(), os.listdir(self.downloads))
            # The page hands the file to the browser and says so; a browser
            # that drops it under load is not the page's fault, and one more
            # click shows whether the page still works.
            if not any(" downloaded: " in message for message in self.messages()):
                raise webdriver.WebDriverError("%s; %s" % (error, seen))
            print("note: the browser dropped a download (%s); clicking again" % seen,
                  file=sys.stderr)
        self.browser.find(button).click()
        return os.path.join(self.downloads, self.browser.wait_for(
            arrived, "the " + suffix + " download after a second click")[0])

    def text_of(self, css):
        return self.browser.find(css).text()

    def content_of(self, css):
        """The text of an element, also while it is folded away."""
        return self.browser.script("return document.querySelector(arguments[0]).textContent;", css)

    def table(self, css):
        """The cells of a table, row by row, its head first."""
        return self.browser.script(
            "return Array.from(document.querySelectorAll(arguments[0] + ' tr'))"
            ".map(r => Array.from(r.cells).map(c => c.textContent));", css)

    def screenshot(self, name):
        # The pictures of the last answer load after it is shown.
        self.browser.wait_for(lambda: self.browser.script(
            "return Array.from(document.images).every(i => i.complete && i.naturalWidth > 0);"),
            "the pictures to load")
        if SCREENSHOTS:
            self.browser.screenshot(os.path.join(SCREENSHOTS, "ui-%s.png" % name))

    def command_line(self, *arguments):
        run = subprocess.run([PROGRAM] + list(arguments), env=self.environment,
                             capture_output=True, text=True, timeout=120)
        return run

    # The 3D view (viewer.js), read from the page's own state: the figure's
    # data attributes and the canvas's pixels.

    def view_state(self):
        return self.browser.script("return document.getElementById('model-view').dataset.state;")

    def canvas_pixels(self):
        """How many pixels of the 3D view are not the white background, and a
        checksum of the picture."""
        return self.browser.script(
            "const canvas = document.getElementById('model-canvas');"
            "const copy = document.createElement('canvas');"
            "copy.width = canvas.width; copy.height = canvas.height;"
            "const context = copy.getContext('2d');"
            "context.drawImage(canvas, 0, 0);"
            "const data = context.getImageData(0, 0, copy.width, copy.height).data;"
            "let drawn = 0, sum = 0;"
            "for (let i = 0; i < data.length; i += 4) {"
            "  if (data[i] < 250 || data[i + 1] < 250 || data[i + 2] < 250) drawn++;"
            "  sum = (sum * 31 + data[i] + 7 * data[i + 1] + 13 * data[i + 2]) % 1000000007;"
            "}"
            "return [drawn, sum, copy.width * copy.height];")

    def check_3d_view(self, name, extent, shot):
        """The 3D view shows the selected product: its model is offered as
        glTF, the canvas is drawn, the connection points are labelled, the
        product's box is about extent metres at most, and a drag turns it."""
        opened = time.time()
        self.browser.wait_for(lambda: self.view_state() in ("shown", "failed", "no-webgl"),
                              "the 3D view of " + name)
        self.assertEqual(self.view_state(), "shown", self.text_of("#model-message"))
        shown_after = time.time() - opened
        model = self.browser.script(
            "return fetch(window.korrinModel).then(r => r.arrayBuffer().then(b =>"
            "  [r.status, r.headers.get('content-type'), b.byteLength]));")
        self.assertEqual(model[:2], [200, "model/gltf-binary"], model)
        state = self.browser.script(
            "const d = document.getElementById('model-view').dataset;"
            "return {box: JSON.parse(d.box), connections: d.connections,"
            "        labels: document.querySelectorAll('.model-label').length};")
        size = [high - low for low, high in zip(state["box"]["min"], state["box"]["max"])]
        self.assertTrue(all(0 < s <= extent for s in size), (name, size))
        points = state["connections"].split()
        self.assertTrue(points and all(re.fullmatch(r"P[0-9]+", p) for p in points), state)
        self.assertEqual(state["labels"], len(points))
        drawn, before, area = self.canvas_pixels()
        self.assertGreater(drawn, area // 50, "the 3D view of %s is blank" % name)
        frames = int(self.browser.script("return document.getElementById('model-view').dataset.frames;"))
        self.browser.drag(self.browser.find("#model-stage .model-labels"), 150, 40)
        self.browser.wait_for(lambda: int(self.browser.script(
            "return document.getElementById('model-view').dataset.frames;")) > frames, "a drag to turn")
        self.assertNotEqual(self.canvas_pixels()[1], before, "orbiting did not change the picture")
        # Everything the page loaded came from the program itself.
        foreign = self.browser.script(
            "return performance.getEntriesByType('resource').map(e => e.name)"
            "  .concat(Array.from(document.scripts).map(s => s.src))"
            "  .filter(a => !a.startsWith(location.origin));")
        self.assertEqual(foreign, [])
        if SCREENSHOTS:
            with open(os.path.join(SCREENSHOTS, "ui-3d-%s.png" % shot), "wb") as out:
                out.write(self.browser.find("#model-view").screenshot())
        print("3D view of %s: %d bytes of glTF, shown %.2f s after the check began, box %s m"
              % (name, model[2], shown_after, " x ".join("%.3f" % s for s in size)), file=sys.stderr)

    # The pages.

    def test_1_overview_links_the_four_dialogs(self):
        self.open("")
        links = self.browser.script(
            "return Array.from(document.querySelectorAll('#dialogs a')).map(a => [a.id, a.textContent]);")
        self.assertEqual([link[0] for link in links], ["open-ahu", "open-atd", "open-cp", "open-box"])
        self.assertEqual(links[0][1], "Air handling unit")
        self.screenshot("overview")

    def test_2_air_handling_unit(self):
        self.open("ahu")
        self.assertEqual(self.text_of("#title"), "Air handling unit")
        self.assertFalse(self.browser.find("#export").enabled(), "export without a unit")

        # The unit type list narrows as the flows grow.
        self.type_into("supply-flow", "150")
        self.type_into("extract-flow", "140")
        wide = self.offered("unit")
        self.assertIn("KORRIN 415 QV", wide)
        self.assertIsNone(self.picture("fan"), "a diagram without a selected unit")
        self.assertEqual(self.view_state(), "empty", "a 3D view without a selected unit")
        self.type_into("supply-flow", "300")
        self.type_into("extract-flow", "280")
        narrow = self.offered("unit")
        self.assertTrue(narrow and len(narrow) < len(wide), (wide, narrow))
        self.assertNotIn("KORRIN 415 QV", narrow)

        # A unit type brings its diagrams, which follow the flow.
        self.choose("unit", "KORRIN 420 QV")
        self.assertEqual(self.chosen("unit"), "KORRIN 420 QV")
        fan = self.picture("fan")
        sound = self.picture("sound")
        self.assertIsNotNone(fan, "no fan diagram for the selected unit")
        self.assertIsNotNone(sound, "no sound diagram for the selected unit")
        ElementTree.fromstring(fan[1].encode())
        self.type_into("supply-flow", "320")
        moved = self.picture("fan")
        self.assertNotEqual(moved[0], fan[0])
        self.assertNotEqual(moved[1], fan[1], "the fan diagram did not change with the flow")

        # The after-heater list follows the pre-heater.
        before = self.offered("after-heater")
        self.choose("pre-heater", "Electric heater")
        after = self.offered("after-heater")
        self.assertNotEqual(before, after)
        self.assertIn("Electric heater", after)
        for option in ("outdoor-pressure", "supply-pressure", "extract-pressure", "exhaust-pressure"):
            self.type_into(option, "80")
        self.assertIn("complete", self.text_of("#selection"))
        self.assertIn("Supply connection", self.content_of("#results"))
        self.check_result_tables()
        self.check_3d_view("the unit", 3.0, "ahu")
        self.screenshot("ahu")
        self.browser.set_window_size(1600, 1100)

        # Bad input gets the command line's answer, in the page's words, and
        # changes nothing.
        self.type_into("supply-flow", "-5")
        self.assertIn("Supply flow: '-5' is negative; flows and pressures are 0 or more",
                      self.messages())
        self.assertEqual(self.browser.find("#field-supply-flow").property("value"), "320")

        # Another flow unit shows the same flows in it, and stays chosen.
        self.choose("flow-unit", "m3/h")
        self.assertEqual(self.chosen("flow-unit"), "m3/h")
        self.assertEqual(self.browser.find("#field-supply-flow").property("value"), "1152")
        self.choose("flow-unit", "l/s")

        # The export file downloads and is the selected unit's.
        unit = self.text_of("#product").split(" — ")[0]
        tree = ElementTree.parse(self.download("#export", ".xml"))
        names = [prop.text for prop in tree.iter("prop") if prop.get("id") == "Name"]
        self.assertEqual(names[0], unit)
        # So does the IFC file, with the unit as its product.
        with open(self.download("#ifc", ".ifc"), encoding="ascii") as step:
            text = step.read()
        self.assertIn("FILE_SCHEMA(('IFC4'));", text)
        self.assertIn("=IFCUNITARYEQUIPMENT('", text)
        self.assertIn(",'" + unit + "',", text)
        # And the report, a PDF of the unit.
        with open(self.download("#report", ".pdf"), "rb") as pdf:
            self.assertEqual(pdf.read(5), b"%PDF-")

        # The command line goes on with the selection made in the browser.
        run = self.command_line("ahu", "--json")
        self.assertEqual(run.returncode, 0, run.stderr)
        view = json.loads(run.stdout)
        self.assertEqual(view["selection"]["unitType"], "KORRIN 420 QV")
        self.assertEqual(view["inputs"]["supplyFlow"], 320)
        self.assertEqual([i["text"] for i in view["lists"]["preHeater"] if i["chosen"]],
                         ["Electric heater"])
        self.check_compare_view()

    def check_compare_view(self):
        # The Compare view shows the command's comparison of the duty, and
        # choosing a row selects that unit type as the unit type list does.
        expected = json.loads(self.command_line("ahu", "--compare", "--json").stdout)
        before = int(self.browser.script("return document.body.dataset.compared || '0'"))
        self.browser.find("#compare").click()
        self.browser.wait_for(lambda: int(self.browser.script(
            "return document.body.dataset.compared || '0'")) > before, "the comparison")
        rows = self.table("#comparison-table")
        self.assertEqual([row[0] for row in rows[1:]],
                         [unit["identity"]["familyId"] for unit in expected["units"]])
        self.assertEqual([row[1] for row in rows[1:]],
                         [unit["identity"]["id"] for unit in expected["units"]])
        other = next(unit["identity"]["familyId"] for unit in expected["units"]
                     if unit["identity"]["familyId"] != self.chosen("unit"))
        self.after_pass(lambda: self.browser.find(
            '#comparison-table tr[data-unit-type="%s"]' % other).click())
        self.assertEqual(self.chosen("unit"), other)
        self.assertEqual(self.browser.script(
            "return Array.from(document.querySelectorAll('#comparison-table tr.chosen'))"
            ".map(r => r.dataset.unitType);"), [other])
        self.assertEqual(json.loads(self.command_line("ahu", "--json").stdout)["selection"]["unitType"],
                         other)

    def check_result_tables(self):
        # In a window 1280 pixels wide the results are tables, next to the
        # inputs, without a horizontal scroll; the lines stay behind a fold.
        self.browser.set_window_size(1280, 2300)
        self.browser.wait_for(lambda: self.browser.script(
            "return window.innerWidth <= 1280;"), "the narrower window")
        self.assertTrue(self.browser.script(
            "return document.documentElement.scrollWidth <= document.documentElement.clientWidth;"),
            "the page scrolls sideways at 1280 pixels")
        view = json.loads(self.command_line("ahu", "--json").stdout)
        point = self.table("#operating-point")
        self.assertEqual([row[0] for row in point[1:]], ["Supply", "Outdoor", "Extract", "Exhaust"])
        self.assertEqual(point[0][1:3], ["Air flow (l/s)", "Pressure demand (Pa)"])
        supply = point[1]
        self.assertEqual(supply[1], "%.2f" % view["connections"]["supply"]["flow"])
        self.assertEqual(supply[2], "%.2f" % view["connections"]["supply"]["pressureDemand"])
        self.assertEqual(supply[3], str(view["operatingPoint"]["fanSpeed"]["supply"]).rstrip("0").rstrip("."))
        self.assertEqual(supply[5], str(view["connections"]["supply"]["size"]))
        sound = self.table("#sound-bands")
        self.assertEqual(sound[0][1:], ["63 Hz", "125 Hz", "250 Hz", "500 Hz",
                                        "1 kHz", "2 kHz", "4 kHz", "8 kHz"])
        self.assertEqual(sound[1][1:], ["%d" % level for level in view["sound"]["supply"]])
        self.assertEqual(sound[-1], ["A-weighted total", "%d dB(A)" % view["sound"]["totalA"]])
        for css in ("#operating-point", "#sound-bands"):
            self.assertTrue(self.browser.script(
                "const t = document.querySelector(arguments[0]);"
                "return t.getBoundingClientRect().right <= document.documentElement.clientWidth;", css),
                css + " is cut off")
        self.assertFalse(self.browser.script("return document.getElementById('results-lines').open;"))
        # The diagrams are shown at about their own size, and larger on a click.
        for name in ("fan", "sound"):
            # A slow machine may still be fetching the picture: its size is
            # read once it has arrived.
            self.browser.wait_for(lambda: self.browser.script(
                "const img = document.querySelector('#picture-' + arguments[0] + ' img');"
                "return img !== null && img.complete && img.naturalWidth > 0;", name),
                "the " + name + " diagram's picture")
            width = self.browser.script(
                "return document.querySelector('#picture-' + arguments[0] + ' img')"
                ".getBoundingClientRect().width;", name)
            self.assertGreaterEqual(width, 700, name + " diagram too small to read")
        self.browser.find("#picture-fan img").click()
        self.browser.wait_for(lambda: self.browser.script(
            "const e = document.getElementById('enlarged');"
            "return !e.hidden && e.querySelector('img').getBoundingClientRect().width > 1000;"),
            "the larger view of the fan diagram")
        self.browser.find("#enlarged").click()
        self.browser.wait_for(lambda: self.browser.script(
            "return document.getElementById('enlarged').hidden;"), "the larger view to close")
        # The state in the page's language; the view keeps its keyword.
        self.choose("language", "Deutsch")
        self.assertEqual(self.text_of("#selection"), "vollständig")
        self.assertEqual(self.table("#operating-point")[1][0], "Zuluft")
        self.choose("language", "English")
        self.assertEqual(self.text_of("#selection"), "complete")

    def test_3_air_terminal_device(self):
        self.open("atd")
        self.choose("type", "LUMA-D")
        self.type_into("supply-flow", "40")
        self.type_into("user-code", "R101")
        self.assertEqual(self.chosen("type"), "LUMA-D")
        self.assertIn("LUMA-D", self.text_of("#product"))
        first = self.picture("preview")
        self.assertIsNotNone(first, "no model preview for the selected device")
        self.choose("orientation", "Up")
        self.assertNotEqual(self.picture("preview")[1], first[1], "the preview did not turn")
        self.assertIn("Air terminal device", self.text_of("#results"))
        self.check_3d_view("the air terminal device", 0.5, "atd")
        self.screenshot("atd")

    def test_4_connection_part(self):
        self.open("cp")
        self.choose("type", "RDA75125")
        # A length the model does not allow is held at its limit, and the
        # page says so beside the field.
        self.type_into("collar-length", "10")
        note = self.text_of("#note-collar-length")
        self.assertIn("10 mm typed is shorter than the model allows", note)
        self.assertIn("held at the shortest", note)
        self.type_into("collar-length", "120")
        self.assertNotIn("held at", self.text_of("#note-collar-length"))
        first = self.picture("preview")
        self.assertIsNotNone(first, "no model preview for the selected part")
        plugged = self.browser.find("#field-plug-P3").property("checked")
        self.tick("#field-plug-P3")
        self.assertEqual(self.browser.find("#field-plug-P3").property("checked"), not plugged)
        self.assertNotEqual(self.picture("preview")[0], first[0])
        self.assertIn("RDA75125", self.text_of("#product"))
        self.check_3d_view("the connection part", 0.6, "cp")
        self.screenshot("cp")

    def test_5_distribution_box(self):
        self.open("box")
        # The library fixes the F switch of the first type and frees it for
        # the second; the page follows its control states.
        self.choose("type", "RDK 12575/6, H=160")
        self.assertFalse(self.browser.find("#field-f").enabled())
        self.choose("type", "RDK 16075/10")
        self.assertTrue(self.browser.find("#field-f").enabled())
        plugged = self.browser.find("#field-plug-P3").property("checked")
        self.tick("#field-plug-P3")
        self.assertEqual(self.browser.find("#field-plug-P3").property("checked"), not plugged)
        self.assertIsNotNone(self.picture("preview"), "no model preview for the selected box")
        self.assertIn("RDK 16075/10", self.text_of("#product"))
        self.check_3d_view("the distribution box", 1.5, "box")
        self.screenshot("box")

    def test_6_database_update_from_the_portal(self):
        self.open("ahu")
        before = self.text_of("#database-file")
        self.browser.find("#update").click()
        self.browser.wait_for(lambda: self.browser.script("return document.body.dataset.update"),
                              "the end of the update", timeout=120)
        self.assertEqual(self.browser.script("return document.body.dataset.update"), "done",
                         self.messages())
        self.assertTrue(self.browser.find("#update").enabled())
        now = self.text_of("#database-file")
        self.assertNotEqual(now, before, self.messages())
        self.assertIn(os.path.join(self.environment["XDG_DATA_HOME"], "Korrin"), now)
        self.screenshot("update")

    def test_7_markup_in_the_database_is_shown_as_text(self):
        code = '<img src=x onerror=alert(1)>'
        source = os.path.join(self.root, "odd.json")
        with open(source, "w") as out:
            json.dump({"format": "korrin-products/1", "records": [
                {"class": "000", "key": "FILEHEADER", "attributes": {"1503": {"text": "Korrin"}}},
                {"class": "AFA", "key": code, "members": [code[:27] + " R"],
                 "attributes": {"1150": {"int32": [2]}, "1505": {"text": code}}},
                {"class": "AFA", "key": code[:27] + " R", "attributes": {
                    "1150": {"int32": [1]},
                    "1507": {"text": "TYP=R;SIL=0;EPH=0;WPH=0;EAH=0;WAH=0;KAT=0;D=160;"}}}]}, out)
        database = os.path.join(self.root, "odd.qpd")
        subprocess.run([QPDC, "-o", database, source], check=True)

        self.open("ahu")
        self.choose("database", "Local file")
        self.type_into("database-file", database)
        # The family has no fan data: it is offered while no flow or
        # pressure is entered.
        for option in ("supply-flow", "extract-flow", "outdoor-pressure", "supply-pressure",
                       "extract-pressure", "exhaust-pressure"):
            self.type_into(option, "")
        self.choose("unit", code)
        self.assertEqual(self.chosen("unit"), code)
        self.assertTrue(self.text_of("#product").startswith(code[:27] + " R"), self.text_of("#product"))
        self.assertEqual(self.browser.script("return document.querySelectorAll('img[src=\"x\"]').length"), 0)
        self.type_into("database-file", os.path.join(os.path.dirname(PROGRAM), "Korrin_19d.qpd"))

    def test_8_a_browser_without_webgl_sees_the_preview_picture(self):
        # The air terminal device chosen before is still selected.
        plain = webdriver.Browser(self.downloads, os.path.join(self.root, "chromium-no-webgl"),
                                  extra_arguments=["--disable-webgl", "--disable-3d-apis"])
        try:
            plain.open(self.address + "atd")
            plain.wait_for(lambda: plain.script(
                "return document.getElementById('model-view').dataset.state === 'no-webgl' &&"
                "  document.body.dataset.ready === 'true' &&"
                "  Array.from(document.images).some(i => i.complete && i.naturalWidth > 0);"),
                "the page without WebGL")
            message = plain.find("#model-message").text()
            self.assertIn("cannot draw the 3D view", message)
            self.assertIn("preview picture", message)
            self.assertEqual(plain.script("return document.querySelectorAll('#model-view canvas').length;"), 0)
            self.assertTrue(plain.find("#picture-preview img").property("complete"))
            if SCREENSHOTS:
                plain.screenshot(os.path.join(SCREENSHOTS, "ui-atd-no-webgl.png"))
        finally:
            plain.close()


def end_process(process):
    """Ends a child process that still runs: SIGTERM, then SIGKILL when it
    has not ended within ten seconds. Safe for one that has ended."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def read_line(stream, seconds):
    """The first line of a child's output; "" when none came within seconds."""
    ready, _, _ = select.select([stream], [], [], seconds)
    return stream.readline() if ready else ""


def start_portal(directory, program_directory):
    """The test portal (tests/portal/server/portal.py), offering the demo
    database under a newer name."""
    os.makedirs(os.path.join(directory, "files"))
    shutil.copy(os.path.join(program_directory, "Korrin_19d.qpd"),
                os.path.join(directory, "files", "Korrin_30a.qpd"))
    answer = ('<?xml version="1.0" encoding="utf-16"?>\n<ArrayOfUpdates><products><FileUpdate>'
              '<Version>30</Version><Name>Korrin_30a.qpd</Name></FileUpdate></products></ArrayOfUpdates>')
    with open(os.path.join(directory, "config.json"), "w") as config:
        json.dump({"answer": answer}, config)
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "portal", "server", "portal.py")
    process = subprocess.Popen([sys.executable, script, "--dir", directory])
    port_file = os.path.join(directory, "port")
    for _ in range(600):
        if os.path.exists(port_file):
            with open(port_file) as f:
                port = f.read().strip()
            return {"process": process, "url": "https://127.0.0.1:" + port,
                    "ca": os.path.join(directory, "cert.pem")}
        time.sleep(0.05)
    end_process(process)
    raise RuntimeError("the test portal did not start")


def main():
    global PROGRAM, QPDC, SCREENSHOTS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the Korrin program")
    parser.add_argument("qpdc", help="the product database compiler (korrin-qpdc)")
    parser.add_argument("--screenshots", help="directory for the pages' screenshots")
    arguments, rest = parser.parse_known_args()
    PROGRAM = os.path.abspath(arguments.program)
    QPDC = os.path.abspath(arguments.qpdc)
    SCREENSHOTS = arguments.screenshots
    if SCREENSHOTS:
        os.makedirs(SCREENSHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
