"""The live preview in headless Chromium: a settings switch changes the
picture, a label's format shows in the next frame, event buttons change the
lock-screen state and the picture, the pane explains, searches, offers menus
and refuses values out of range; export and import, undo and redo and the
themes work from the page; the page lays out without overlap or sideways
scrolling from a phone's width to a desktop's; the console stays free of
errors.

usage: preview_browser_test.py QUORVEL_SIM [SCREENSHOT.png]
(with SCREENSHOT.png, also SCREENSHOT-WIDTH.png of each layout width)
Exits 77 (skipped) when Chromium, its driver or Selenium is missing."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from preview_server import PreviewServer  # noqa: E402

SKIP = 77
WAIT_SECONDS = 20

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("skipped: python3-selenium is not installed")
    sys.exit(SKIP)

CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    print("skipped: chromium or chromium-driver is not installed")
    sys.exit(SKIP)


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
                     "--window-size=1500,1200"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(executable_path=DRIVER), options=options)


def frame(browser):
    return browser.find_element(By.ID, "screen").get_attribute("src") or ""


def settled_frame(browser, quiet_seconds=1.0):
    """The picture once no new frame has come for `quiet_seconds`."""
    deadline = time.monotonic() + WAIT_SECONDS
    last, since = frame(browser), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = frame(browser)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet_seconds:
            return last
    raise AssertionError("the picture did not settle")


def shown_settings(browser):
    return [row.get_attribute("data-setting")
            for row in browser.find_elements(By.CSS_SELECTOR, "#pane [data-setting]") if row.is_displayed()]


def search(browser, wait, text):
    box = browser.find_element(By.ID, "setting-search")
    # Typed over, as a user does: clear() alone sends no input event.
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(Keys.BACKSPACE)
    if text:
        box.send_keys(text)
    wait.until(lambda b: box.get_attribute("value") == text)


def check_search(browser, wait):
    """The search filters by name and by description, and opens the groups
    that hold a match; an empty search shows every group again."""
    # A word of one description only ("larger is slower").
    search(browser, wait, "slower")
    wait.until(lambda b: shown_settings(b) == ["kQVLArtworkBlurPanningSpeed"])
    # Words of a name, across the three labels' first state pages.
    search(browser, wait, "legibility shadows")
    wait.until(lambda b: shown_settings(b) == ["kQVLTimeLegibilityShadows0", "kQVLDateLegibilityShadows0",
                                              "kQVLWeatherLegibilityShadows0"])
    groups = [g for g in browser.find_elements(By.CSS_SELECTOR, "#pane .group") if g.is_displayed()]
    assert [g.get_attribute("data-group") for g in groups] == ["Time label", "Date label", "Weather label"]
    search(browser, wait, "no such setting anywhere")
    wait.until(lambda b: b.find_element(By.ID, "search-result").text == "no setting matches")
    search(browser, wait, "")
    wait.until(lambda b: len([g for g in b.find_elements(By.CSS_SELECTOR, "#pane .group") if g.is_displayed()]) == 14)


def check_range_refusal(browser, wait, server):
    """A number outside its range is refused with the range named, and
    nothing is written."""
    search(browser, wait, "kQVLDimDelay")
    field = browser.find_element(By.CSS_SELECTOR, 'input[data-key="kQVLDimDelay"]')
    wait.until(lambda b: field.is_displayed())
    assert field.get_attribute("value") == "8"
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("2.5\n")
    result = browser.find_element(By.ID, "setting-result")
    wait.until(lambda b: "from 3 to 3600 (seconds)" in result.text)
    assert "failed" in result.get_attribute("class")
    wait.until(lambda b: field.get_attribute("value") == "8")
    got = server.prefs("get", "kQVLDimDelay").stdout.strip()
    assert got == "8 (default)", "the refused value was written: %r" % got
    search(browser, wait, "")


def check_choice_menu(browser, wait, server):
    """An enumeration is a menu of its named values; choosing one writes
    its number."""
    search(browser, wait, "artwork changes")
    menu = browser.find_element(By.CSS_SELECTOR, 'select[data-key="kQVLArtworkAnimationOption"]')
    wait.until(lambda b: menu.is_displayed())
    options = [o.text for o in menu.find_elements(By.TAG_NAME, "option")]
    assert len(options) == 8 and options[5] == "5 cross dissolve", options
    assert menu.get_attribute("value") == "5"
    menu.find_element(By.CSS_SELECTOR, 'option[value="3"]').click()
    wait.until(lambda b: server.prefs("get", "kQVLArtworkAnimationOption").stdout.strip() == "3")
    search(browser, wait, "")


def dump(server):
    with urllib.request.urlopen(server.url + "api/dump", timeout=15) as answer:
        return answer.read().decode()


def setting(server, key):
    return server.prefs("get", key).stdout.strip()


def check_label_format_in_the_next_frame(browser, wait, server):
    """A label's format, which the running lock screen takes up only at
    its next setup, shows in the next frame: the preview builds the lock
    screen anew."""
    search(browser, wait, "kQVLTimeFormat0")
    field = browser.find_element(By.CSS_SELECTOR, 'input[data-key="kQVLTimeFormat0"]')
    wait.until(lambda b: field.is_displayed())
    before = settled_frame(browser)
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("'relocked'\n")
    wait.until(lambda b: frame(b) != before)
    assert '"text": "relocked"' in dump(server), "the frame came before the lock screen took the format up"
    assert "as after the next lock" in browser.find_element(By.ID, "apply").text
    assert browser.find_element(By.CSS_SELECTOR, 'input[name="apply"][value="next-lock"]').is_selected()
    search(browser, wait, "")


def check_export_change_import(browser, wait, server):
    """The page's export is the user settings; after a change, importing
    it through the page's upload puts them back."""
    link = browser.find_element(By.ID, "export")
    assert link.get_attribute("download") == "quorvel-settings.plist"
    exported = browser.execute_async_script(
        "fetch(arguments[0].href).then((r) => r.text()).then(arguments[1])", link)
    assert "<key>kQVLTimeFormat0</key>" in exported, exported
    folder = tempfile.mkdtemp(prefix="quorvel-export-")
    try:
        path = os.path.join(folder, "mine.plist")
        with open(path, "w") as file:
            file.write(exported)
        browser.find_element(By.ID, "undo").click()  # the format goes back to its default
        wait.until(lambda b: setting(server, "kQVLTimeFormat0") == '"h:mm" (default)')
        upload = browser.find_element(By.ID, "import")
        browser.execute_script("arguments[0].hidden = false", upload)
        upload.send_keys(path)
        wait.until(lambda b: "mine.plist:" in b.find_element(By.ID, "history-result").text)
        # The page shows the picker as its label's button only.
        browser.execute_script("arguments[0].hidden = true", upload)
        assert setting(server, "kQVLTimeFormat0") == '"\'relocked\'"'
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check_undo_redo(browser, wait, server):
    """Undo and redo step through the page's changes, the import included."""
    undo, redo = browser.find_element(By.ID, "undo"), browser.find_element(By.ID, "redo")
    undo.click()
    wait.until(lambda b: setting(server, "kQVLTimeFormat0") == '"h:mm" (default)')
    wait.until(lambda b: redo.is_enabled())
    redo.click()
    wait.until(lambda b: setting(server, "kQVLTimeFormat0") == '"\'relocked\'"')
    wait.until(lambda b: not redo.is_enabled())


def check_theme(browser, wait, server):
    """Each theme shows its picture; choosing one imports it, and Undo
    takes it back."""
    cards = browser.find_elements(By.CSS_SELECTOR, "#theme-list .theme")
    assert [c.get_attribute("data-theme") for c in cards] == ["minimal", "large-clock", "colourful-media"]
    for card in cards:
        picture = card.find_element(By.TAG_NAME, "img")
        browser.execute_script("arguments[0].scrollIntoView()", picture)
        wait.until(lambda b: b.execute_script("return arguments[0].complete && arguments[0].naturalWidth", picture) == 750)
    before = settled_frame(browser)
    cards[1].find_element(By.TAG_NAME, "button").click()
    wait.until(lambda b: setting(server, "kQVLTimeFontSize0") == "140")
    wait.until(lambda b: frame(b) != before)
    browser.find_element(By.ID, "undo").click()
    wait.until(lambda b: setting(server, "kQVLTimeFontSize0") == "76 (default)")
    assert setting(server, "kQVLTimeFormat0") == '"\'relocked\'"', "the undo did not restore the settings before the theme"


def check_console(browser):
    """Nothing went wrong in the page, its icon included."""
    errors = [entry for entry in browser.get_log("browser") if entry["level"] == "SEVERE"]
    assert not errors, json.dumps(errors, indent=1)


LAYOUT = """
const box = (selector) => {
  const r = document.querySelector(selector).getBoundingClientRect();
  return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width};
};
return {phone: box('.phone'), events: box('.events'), settings: box('.settings'),
        overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        width: document.documentElement.clientWidth};
"""


def overlap(a, b):
    return a["left"] < b["right"] and b["left"] < a["right"] and a["top"] < b["bottom"] and b["top"] < a["bottom"]


def check_layout(browser, wait, width, screenshot):
    """At `width` CSS pixels (a phone's with its viewport, below 500), with
    every group of the pane open: no sideways scrolling, and the phone
    over neither the events nor the settings wherever the page is
    scrolled; on a phone's width the phone stands above both."""
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": width, "height": 800, "deviceScaleFactor": 1, "mobile": width < 500})
    # A phone zooms out to show a page wider than itself.
    wait.until(lambda b: b.execute_script("return window.innerWidth") == width,
               "at %d px wide the window does not show the page at its width: it is wider than the window" % width)
    browser.execute_script("document.querySelectorAll('#pane details').forEach((d) => { d.open = true; });")
    height = browser.execute_script("return document.documentElement.scrollHeight")
    for top in (0, height // 3, 2 * height // 3, height):
        browser.execute_script("window.scrollTo(0, arguments[0]);", top)
        shown = browser.execute_script(LAYOUT)
        where = "at %d px wide, scrolled to %d" % (width, top)
        assert shown["overflow"] <= 0, "%s the page is %d px wider than the window" % (where, shown["overflow"])
        assert 0 < shown["phone"]["width"] <= width, (where, shown["phone"])
        for pane in ("events", "settings"):
            assert not overlap(shown["phone"], shown[pane]), "%s the phone lies over the %s: %s" % (where, pane, shown)
        if width < 500:
            assert shown["phone"]["bottom"] <= min(shown["events"]["top"], shown["settings"]["top"]), (where, shown)
    if screenshot:
        browser.execute_script("window.scrollTo(0, 0);")
        browser.save_screenshot(screenshot.replace(".png", "-%d.png" % width))
    browser.execute_script("document.querySelectorAll('#pane details').forEach((d, i) => { d.open = i === 0; });")
    browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def check_demo_index(browser, wait, program, screenshot):
    """The demo's index, on a phone and on a desktop: no sideways
    scrolling, every picture within the window."""
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([program, "demo", "--out", out], check=True, capture_output=True, timeout=120)
        for width in (390, 1600):
            browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": 800, "deviceScaleFactor": 1, "mobile": width < 500})
            browser.get("file://" + os.path.join(out, "index.html"))
            wait.until(lambda b: b.execute_script("return document.readyState") == "complete")
            wait.until(lambda b: b.execute_script("return window.innerWidth") == width,
                       "at %d px wide the demo's index is wider than the window" % width)
            shown = browser.execute_script("""
                const right = Math.max(...[...document.querySelectorAll('img, .step')].map((e) => e.getBoundingClientRect().right));
                return {overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
                        right: right, width: document.documentElement.clientWidth};""")
            assert shown["overflow"] <= 0 and shown["right"] <= shown["width"], (width, shown)
            if screenshot:
                browser.save_screenshot(screenshot.replace(".png", "-demo-%d.png" % width))
    browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def main():
    program = sys.argv[1]
    screenshot = sys.argv[2] if len(sys.argv) > 2 else None
    with PreviewServer(program) as server:
        browser = start_browser()
        try:
            wait = WebDriverWait(browser, WAIT_SECONDS)
            browser.get(server.url)
            wait.until(lambda b: frame(b).startswith("data:image/jpeg;base64,"))
            wait.until(lambda b: b.find_element(By.ID, "state-value").text == "0")
            check_label_format_in_the_next_frame(browser, wait, server)
            check_export_change_import(browser, wait, server)
            check_undo_redo(browser, wait, server)
            check_theme(browser, wait, server)

            # An event button plays its scenario line: a notification
            # arrives and the lock screen is in state 1.
            browser.find_element(By.ID, "event-notify").click()
            wait.until(lambda b: b.find_element(By.ID, "state-value").text == "1")
            assert browser.find_element(By.ID, "state-name").text == "notifications"
            wait.until(lambda b: "kQVLStateChanged" in b.find_element(By.ID, "posted").text)

            # A switch of the pane writes the setting; the running module
            # re-styles the cell and the picture changes.
            before = settled_frame(browser)
            switch = browser.find_element(By.CSS_SELECTOR, 'input.switch[data-key="kQVLCellBackgroundColored"]')
            group = switch.find_element(By.XPATH, "ancestor::details")
            if not group.get_attribute("open"):
                group.find_element(By.TAG_NAME, "summary").click()
            assert switch.is_selected(), "the switch shows the default, on"
            switch.click()
            wait.until(lambda b: frame(b) != before)
            row = browser.find_element(By.CSS_SELECTOR, '[data-setting="kQVLCellBackgroundColored"]')
            wait.until(lambda b: "changed" in row.get_attribute("class"))
            assert not switch.is_selected()
            got = server.prefs("get", "kQVLCellBackgroundColored").stdout.strip()
            assert got == "false", "the user settings hold %r" % got

            # The weather fields start from the device's weather; new
            # values through its button reach the weather label.
            temperature = browser.find_element(By.ID, "weather-temperature")
            assert temperature.get_attribute("value") == "18°", "the field shows the device's weather"
            before = settled_frame(browser)
            temperature.clear()
            temperature.send_keys("-7°")
            browser.find_element(By.ID, "event-weather").click()
            wait.until(lambda b: frame(b) != before)
            assert "kCurrentTemperatureForLocale=-7°" in browser.find_element(By.ID, "event-result").text

            # The group header counts the settings that differ from the
            # defaults: the switch above is one.
            summary = group.find_element(By.TAG_NAME, "summary")
            wait.until(lambda b: "1 differ from the defaults" in summary.text)
            assert "Removes the blurred backdrop" in browser.find_element(
                By.CSS_SELECTOR, '[data-setting="kQVLCellBackgroundBlurDisabled"] .description').text

            check_search(browser, wait)
            check_range_refusal(browser, wait, server)
            check_choice_menu(browser, wait, server)
            # The narrowest phone, a common one, a tablet and a desktop.
            for width in (360, 390, 1024, 1600):
                check_layout(browser, wait, width, screenshot)
            check_console(browser)

            if screenshot:
                settled_frame(browser)
                browser.save_screenshot(screenshot)
            # Last, as it leaves the preview's page.
            check_demo_index(browser, wait, program, screenshot)
        finally:
            browser.quit()
        status = server.stop()
        assert status == 0, "the server exited with %s" % status
    print("passed")


if __name__ == "__main__":
    main()
