#!/usr/bin/env python3
"""Opens a web page from a file in headless Chromium, as a phone shows it, and drives it over
the DevTools protocol on a pipe (--remote-debugging-pipe): no network port, no packages beyond
Python's own.

    pagedriver.py CHROMIUM PAGE OUTDIR [--size WxH] [--shot NAME=FRAGMENT]... [--swipe]

Each --shot sets the page's fragment (the page shows that moment) and saves OUTDIR/NAME.png.
--swipe then swipes a finger from right to left across the court. It prints one JSON object:
the court's place on the screen, the device pixel ratio, the page's state after each shot and
after the swipe, the time to the first paint, every request the page made beyond its own
file, and every console message and exception.
"""
import base64
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


class Browser:
    def __init__(self, chromium, profile, log=subprocess.DEVNULL):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def pipes():
            # The browser reads fd 3 and writes fd 4. The pipes' own numbers may be 3 or 4
            # already: they move out of the way first, and become inheritable in their places.
            high_r = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            high_w = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(high_r, 3, inheritable=True)
            os.dup2(high_w, 4, inheritable=True)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--remote-debugging-pipe", "--no-sandbox", "--disable-gpu",
             "--no-first-run", "--no-default-browser-check", "--disable-extensions",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log,
            preexec_fn=pipes, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise EOFError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def wait_for(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        for i, event in enumerate(self.events):
            if event.get("method") == method:
                return self.events.pop(i)
        while True:
            event = self._read_message(deadline)
            if event.get("method") == method:
                return event
            self.events.append(event)

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def main():
    args = sys.argv[1:]
    chromium, page, outdir = args[0], os.path.abspath(args[1]), args[2]
    width, height = 390, 844
    shots, swipe = [], False
    i = 3
    while i < len(args):
        if args[i] == "--size":
            width, height = (int(v) for v in args[i + 1].split("x"))
            i += 2
        elif args[i] == "--shot":
            name, fragment = args[i + 1].split("=", 1)
            shots.append((name, fragment))
            i += 2
        elif args[i] == "--swipe":
            swipe = True
            i += 1
        else:
            raise SystemExit("pagedriver: unknown argument " + args[i])

    profile = tempfile.mkdtemp(prefix="pagedriver-")
    browser = Browser(chromium, profile)
    result = {"requests": [], "console": [], "shots": {}}
    try:
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Network", "Runtime", "Log"):
            browser.send(domain + ".enable", session=session)
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True}, session=session)
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}, session=session)
        url = "file://" + page
        started = time.monotonic()
        browser.send("Page.navigate", {"url": url}, session=session)
        browser.wait_for("Page.loadEventFired")
        result["loadSeconds"] = time.monotonic() - started

        def evaluate(expression):
            reply = browser.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                      "returnByValue": True}, session=session)
            return reply.get("result", {}).get("value")

        frame = "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))"
        evaluate(frame)
        # The first paint with content, from the start of the navigation, once the browser has
        # recorded it.
        result["firstPaintMs"] = evaluate(
            "new Promise(r => { new PerformanceObserver(l => { const e = l.getEntriesByName("
            "'first-contentful-paint')[0]; if (e) r(e.startTime); }).observe({type: 'paint', buffered: true});"
            " setTimeout(() => r(null), 5000); })")
        result["court"] = evaluate("(() => { const r = document.getElementById('court').getBoundingClientRect();"
                                   " return {x: r.x, y: r.y, width: r.width, height: r.height,"
                                   " viewBox: document.getElementById('court').getAttribute('viewBox')}; })()")
        result["devicePixelRatio"] = evaluate("window.devicePixelRatio")
        for name, fragment in shots:
            evaluate("location.hash = %s; %s" % (json.dumps(fragment), frame))
            shot = browser.send("Page.captureScreenshot", {"format": "png"}, session=session)
            with open(os.path.join(outdir, name + ".png"), "wb") as out:
                out.write(base64.b64decode(shot["data"]))
            result["shots"][name] = evaluate("document.body.dataset.moment")
        if swipe:
            court = result["court"]
            y = court["y"] + court["height"] / 2
            x0, x1 = court["x"] + court["width"] * 0.8, court["x"] + court["width"] * 0.2
            touch = lambda kind, x: browser.send("Input.dispatchTouchEvent", {
                "type": kind, "touchPoints": [] if kind == "touchEnd" else [{"x": x, "y": y}]}, session=session)
            touch("touchStart", x0)
            for k in range(1, 6):
                touch("touchMove", x0 + (x1 - x0) * k / 5)
            touch("touchEnd", x1)
            evaluate(frame)
            result["afterSwipe"] = evaluate("document.body.dataset.moment")
        for event in browser.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Network.requestWillBeSent" and params.get("request", {}).get("url") != url \
                    and not params.get("request", {}).get("url", "").startswith(url + "#"):
                result["requests"].append(params["request"]["url"])
            elif method == "Runtime.consoleAPICalled":
                result["console"].append(" ".join(str(a.get("value", a.get("description", "")))
                                                  for a in params.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                result["console"].append(params.get("exceptionDetails", {}).get("text", "exception"))
            elif method == "Log.entryAdded":
                result["console"].append(params.get("entry", {}).get("text", ""))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    print(json.dumps(result))


if __name__ == "__main__":
    main()
