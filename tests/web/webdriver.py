"""A small W3C WebDriver client over the standard library, for driving the
system's chromium through chromedriver in the browser tests."""

import base64
import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"

# Keys of the WebDriver key table.
TAB = "\ue004"
DELETE = "\ue017"
CONTROL = "\ue009"


class WebDriverError(Exception):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Element:
    def __init__(self, session, element_id):
        self.session = session
        self.id = element_id

    def _call(self, method, path, body=None):
        return self.session.call(method, "/element/%s%s" % (self.id, path), body)

    def click(self):
        self._call("POST", "/click", {})

    def send_keys(self, text):
        self._call("POST", "/value", {"text": text})

    def text(self):
        return self._call("GET", "/text")

    def property(self, name):
        return self._call("GET", "/property/" + name)

    def enabled(self):
        return self._call("GET", "/enabled")

    def screenshot(self):
        return base64.b64decode(self._call("GET", "/screenshot"))


class Browser:
    """A headless chromium session; ends chromedriver when closed."""

    def __init__(self, download_directory, user_data_directory, width=1600, height=1100,
                 extra_arguments=()):
        self.port = free_port()
        self.driver = subprocess.Popen(
            ["chromedriver", "--port=%d" % self.port, "--allowed-ips=127.0.0.1"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = "http://127.0.0.1:%d" % self.port
        self.session = None
        try:
            self._start_session(download_directory, user_data_directory, width, height,
                                extra_arguments)
        except BaseException:
            # No one can close a browser whose construction failed.
            self.close()
            raise

    def _start_session(self, download_directory, user_data_directory, width, height,
                       extra_arguments):
        self._wait_for_driver()
        options = {
            "binary": os.environ.get("KORRIN_CHROMIUM", "/usr/bin/chromium"),
            "args": [
                "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                "--user-data-dir=" + user_data_directory,
                "--window-size=%d,%d" % (width, height),
                # WebGL without a graphics card: ANGLE on SwiftShader, the
                # software renderer chromium carries (docs/browser-front-end.md).
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            ] + list(extra_arguments),
            "prefs": {
                "download.default_directory": download_directory,
                "download.prompt_for_download": False,
            },
        }
        answer = self._post("/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": options}}})
        self.session = answer["sessionId"]
        self.call("POST", "/goog/cdp/execute", {
            "cmd": "Browser.setDownloadBehavior",
            "params": {"behavior": "allow", "downloadPath": download_directory}})

    def _wait_for_driver(self):
        for _ in range(200):
            try:
                urllib.request.urlopen(self.base + "/status", timeout=1).read()
                return
            except (urllib.error.URLError, ConnectionError):
                time.sleep(0.05)
        raise WebDriverError("chromedriver does not answer")

    def _post(self, path, body):
        return self._request("POST", path, body)

    def _request(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                answer = json.loads(response.read())
        except urllib.error.HTTPError as error:
            answer = json.loads(error.read() or b"{}")
            raise WebDriverError("%s %s: %s" % (method, path, answer.get("value", answer)))
        return answer["value"] if "sessionId" not in answer else answer

    def call(self, method, path, body=None):
        return self._request(method, "/session/%s%s" % (self.session, path), body)

    def set_window_size(self, width, height):
        self.call("POST", "/window/rect", {"width": width, "height": height})

    def open(self, address):
        self.call("POST", "/url", {"url": address})

    def find(self, css):
        found = self.call("POST", "/element", {"using": "css selector", "value": css})
        return Element(self, found[ELEMENT])

    def find_all(self, css):
        found = self.call("POST", "/elements", {"using": "css selector", "value": css})
        return [Element(self, item[ELEMENT]) for item in found]

    def script(self, source, *arguments):
        return self.call("POST", "/execute/sync", {"script": source, "args": list(arguments)})

    def wait_for(self, condition, what, timeout=60):
        end = time.time() + timeout
        while time.time() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        raise WebDriverError("waited in vain for " + what)

    def drag(self, element, dx, dy):
        """Presses the left button on the middle of element, moves it by
        (dx, dy) pixels in steps, and lets go."""
        steps = [{"type": "pointerMove", "duration": 0, "origin": {ELEMENT: element.id},
                  "x": 0, "y": 0},
                 {"type": "pointerDown", "button": 0}]
        for i in range(1, 6):
            steps.append({"type": "pointerMove", "duration": 20, "origin": "pointer",
                          "x": dx // 5, "y": dy // 5})
        steps.append({"type": "pointerUp", "button": 0})
        self.call("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": steps}]})
        self.call("DELETE", "/actions")

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.call("GET", "/screenshot")))

    def close(self):
        """Ends the session and chromedriver; safe to call again."""
        if self.session is not None:
            try:
                self._request("DELETE", "/session/" + self.session)
            except Exception:  # the browser may be gone already
                pass
            self.session = None
        if self.driver.poll() is None:
            self.driver.terminate()
            try:
                self.driver.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.driver.kill()
                self.driver.wait()
