"""The live preview in headless Chromium: a settings switch changes the
picture, event buttons change the lock-screen state and the picture.

usage: preview_browser_test.py QUORVEL_SIM [SCREENSHOT.png]
Exits 77 (skipped) when Chromium, its driver or Selenium is missing."""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from preview_server import PreviewServer  # noqa: E402

SKIP = 77
WAIT_SECONDS = 20

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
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


def main():
    program = sys.argv[1]
    screenshot = sys.argv[2] if len(sys.argv) > 2 else None
    with PreviewServer(program) as server:
        browser = start_browser()
        try:
            wait = WebDriverWait(browser, WAIT_SECONDS)
            browser.get(server.url)
            wait.until(lambda b: frame(b).startswith("data:image/png;base64,"))
            wait.until(lambda b: b.find_element(By.ID, "state-value").text == "0")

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

            if screenshot:
                settled_frame(browser)
                browser.save_screenshot(screenshot)
        finally:
            browser.quit()
        status = server.stop()
        assert status == 0, "the server exited with %s" % status
    print("passed")


if __name__ == "__main__":
    main()
