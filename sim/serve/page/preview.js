// The preview page: the lock screen as the server streams it, event
// buttons that play scenario lines on the host, and a settings pane built
// from the server's catalogue. Nothing here knows a setting by name: the
// pane is whatever the catalogue lists.
'use strict';

const STATE_NAMES = ['nothing listed', 'notifications', 'media', 'notifications and media', 'today view'];

const $ = (id) => document.getElementById(id);

let catalogue = new Map();  // key -> {key, type, meaning, state, default, description, unit, min, max, choices}
let fonts = [];             // the installed font families, as the server's platform lists them
let userValues = {};        // the user's values, as the server last told them

// ---- Requests ----

async function send(method, path, body) {
  const options = { method, headers: {} };
  if (body !== undefined) {
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  const response = await fetch(path, options);
  const answer = await response.json().catch(() => ({}));
  if (!response.ok) throw new Error(answer.error || `${response.status} ${response.statusText}`);
  return answer;
}

function show(element, text, failed) {
  element.textContent = text;
  element.classList.toggle('failed', Boolean(failed));
}

// ---- Events ----

// A word as the scenario language reads it: in double quotes, with quotes
// and backslashes taken literally.
function quoted(word) {
  return '"' + String(word).replace(/[\\"]/g, (c) => '\\' + c) + '"';
}

const EVENT_LINES = {
  notify: () => `notify ${quoted($('notify-app').value)} ${quoted($('notify-title').value)} ${quoted($('notify-message').value)}`,
  expand: () => 'expand 0',
  swipe: () => 'swipe 0',
  play: () => {
    const artwork = $('play-artwork').value;
    return `play ${quoted($('play-title').value)} ${quoted($('play-artist').value)}` + (artwork ? ' ' + quoted(artwork) : '');
  },
  repeat: () => `repeat ${$('repeat-mode').value}`,
  shuffle: () => `shuffle ${$('shuffle-mode').value}`,
  widget: () => `widget ${quoted($('widget-title').value)}`,
  longpress: () => `longpress widget ${$('longpress-card').value} ${$('longpress-seconds').value}`,
  weather: () => ['weather', ...weatherFields().filter((field) => field.value !== '')
                    .map((field) => quoted(`${field.dataset.weatherKey}=${field.value}`))].join(' '),
  'weather unset': () => `weather unset ${$('weather-remove').value}`,
  press: () => `press ${$('passcode-digit').value}`,
  release: () => `release ${$('passcode-digit').value}`,
  battery: () => `battery ${$('battery-level').value} ${$('battery-state').value}`,
  colorflow: () => ['colorflow colorize', quoted($('colorflow-bg').value), quoted($('colorflow-primary').value),
                    quoted($('colorflow-secondary').value), $('colorflow-kind').value].join(' '),
};

const weatherFields = () => [...document.querySelectorAll('[data-weather-key]')];

async function playEvent(name) {
  const line = EVENT_LINES[name] ? EVENT_LINES[name]() : name;
  try {
    await send('POST', '/api/event', { line });
    show($('event-result'), line);
  } catch (error) {
    show($('event-result'), error.message, true);
  }
}

function wireEvents() {
  for (const button of document.querySelectorAll('[data-event]'))
    button.addEventListener('click', () => playEvent(button.dataset.event));
  $('battery-level').addEventListener('input', () => { $('battery-level-shown').value = Number($('battery-level').value).toFixed(2); });
}

// ---- State and log ----

const APPLY_SAID = {
  'next-lock': 'The picture shows each change as the lock screen the device builds at its next lock, ' +
               'with the notifications, page and keypad played again.',
  live: 'The picture shows a change only once the running lock screen picks it up; ' +
        'many settings wait for the screen to go off and on, or for a lock.',
};

function showApply(mode) {
  if (!APPLY_SAID[mode]) return;
  for (const choice of document.querySelectorAll('input[name="apply"]')) choice.checked = choice.value === mode;
  $('apply-said').textContent = APPLY_SAID[mode];
}

function wireApply() {
  for (const choice of document.querySelectorAll('input[name="apply"]'))
    choice.addEventListener('change', async () => {
      try {
        showApply((await send('PUT', '/api/apply', { mode: choice.value })).mode);
      } catch (error) {
        show($('setting-result'), error.message, true);
      }
    });
}

// ---- The settings' history, export, import and reset ----

function showHistory(history) {
  if (!history) return;
  $('undo').disabled = !history.undo;
  $('redo').disabled = !history.redo;
  $('undo').title = `${history.undo} step${history.undo === 1 ? '' : 's'} back`;
  $('redo').title = `${history.redo} step${history.redo === 1 ? '' : 's'} forward`;
}

async function settingsAction(path, body, said) {
  try {
    const answer = await send('POST', path, body);
    show($('history-result'), typeof said === 'function' ? said(answer) : said);
  } catch (error) {
    show($('history-result'), error.message, true);
  }
}

// The file's bytes in base64, as the server takes an upload.
function fileAsBase64(file) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result).replace(/^data:[^,]*,/, ''));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

function wireHistory() {
  $('undo').addEventListener('click', () => settingsAction('/api/undo', {}, 'undone'));
  $('redo').addEventListener('click', () => settingsAction('/api/redo', {}, 'redone'));
  $('reset-all').addEventListener('click', () => settingsAction('/api/reset', {}, 'every setting is at its default'));
  $('import').addEventListener('change', async () => {
    const file = $('import').files[0];
    if (!file) return;
    const plist = await fileAsBase64(file);
    await settingsAction('/api/import', { plist, name: file.name }, (answer) => `${file.name}: ${answer.imported} settings imported`);
    $('import').value = '';
  });
}

function showThemes(themes) {
  const list = $('theme-list');
  list.replaceChildren();
  for (const theme of themes) {
    const card = document.createElement('figure');
    card.className = 'theme';
    card.dataset.theme = theme.name;
    const picture = document.createElement('img');
    picture.src = `/api/themes/${encodeURIComponent(theme.name)}.png`;
    picture.alt = `The lock screen with the theme ${theme.title}`;
    picture.loading = 'lazy';
    const caption = document.createElement('figcaption');
    const title = document.createElement('strong');
    title.textContent = theme.title;
    const description = document.createElement('span');
    description.textContent = theme.description;
    const choose = document.createElement('button');
    choose.type = 'button';
    choose.textContent = 'Use this look';
    choose.addEventListener('click', () =>
      settingsAction('/api/theme', { name: theme.name }, `${theme.title}: applied (Undo takes it back)`));
    caption.append(title, description, choose);
    card.append(picture, caption);
    list.append(card);
  }
}

function showState(state) {
  showApply(state.apply);
  showHistory(state.history);
  const runtime = state.runtime || {};
  // The module reads a state it has not stored yet as 0.
  const number = runtime.kQVLState ?? 0;
  $('state-value').textContent = String(number);
  $('state-name').textContent = STATE_NAMES[number] || '';
  $('state-lock').textContent = state.lockScreenShown ? 'lock screen shown' : 'unlocked: no lock screen';
  for (const tab of document.querySelectorAll('.tabs [data-state]'))
    tab.classList.toggle('current', Number(tab.dataset.state) === number);
  const list = $('runtime');
  list.replaceChildren();
  for (const [key, value] of Object.entries(runtime)) {
    const term = document.createElement('dt');
    term.textContent = key;
    const detail = document.createElement('dd');
    detail.textContent = JSON.stringify(value);
    list.append(term, detail);
  }
}

function logPosted(entries) {
  const list = $('posted');
  for (const entry of entries) {
    const item = document.createElement('li');
    const time = document.createElement('time');
    time.textContent = new Date(entry.time * 1000).toLocaleTimeString();
    const name = document.createElement('strong');
    name.textContent = entry.name;
    item.append(time, ' ', name);
    if (entry.userInfo !== null && entry.userInfo !== undefined) {
      const info = document.createElement('code');
      info.textContent = JSON.stringify(entry.userInfo);
      item.append(' ', info);
    }
    list.prepend(item);
  }
  while (list.children.length > 500) list.lastChild.remove();
}

// ---- Settings ----

function labelOf(setting) {
  let name = setting.key.replace(/^kQVL/, '');
  if (setting.state !== null) name = name.replace(/\d+$/, '');
  return name.replace(/([a-z])([A-Z0-9])/g, '$1 $2').replace(/([A-Z])([A-Z][a-z])/g, '$1 $2');
}

function currentValue(setting) {
  return Object.prototype.hasOwnProperty.call(userValues, setting.key) ? userValues[setting.key] : setting.default;
}

// "#RRGGBB" or "#RRGGBB:ALPHA" as its two controls show it; a colour the
// settings do not hold in that form shows as its default.
function parseColour(text, fallback) {
  const match = /^#([0-9a-fA-F]{6})(?::([0-9.eE+-]+))?$/.exec(typeof text === 'string' ? text : '');
  if (!match) return fallback ? parseColour(fallback) : { hex: '#000000', alpha: 1 };
  return { hex: '#' + match[1].toLowerCase(), alpha: match[2] === undefined ? 1 : Number(match[2]) };
}

// "from 1 to 300 (points)", as the server names a range when it refuses a
// value.
function rangeText(setting) {
  return `from ${setting.min} to ${setting.max}` + (setting.unit ? ` (${setting.unit})` : '');
}

function outOfRange(setting, number) {
  return setting.min !== null && setting.max !== null && !(number >= setting.min && number <= setting.max);
}

function differsFromDefault(setting) {
  if (!Object.prototype.hasOwnProperty.call(userValues, setting.key)) return false;
  const value = userValues[setting.key];
  return typeof value === 'number' ? Number(value) !== Number(setting.default) : value !== setting.default;
}

// One write at a time per key, at most WRITES_PER_SECOND of them; while
// one is on its way or waits its turn, only the newest value waits behind
// it, so a dragged slider sends what it ends on.
const writes = new Map();
const WRITES_PER_SECOND = 5;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function write(key, value) {
  const entry = writes.get(key) || { busy: false, next: undefined };
  writes.set(key, entry);
  entry.next = value;
  if (!entry.busy) flush(key, entry);
}

async function flush(key, entry) {
  entry.busy = true;
  while (entry.next !== undefined) {
    const wait = (entry.sent || 0) + 1000 / WRITES_PER_SECOND - performance.now();
    if (wait > 0) await pause(wait);
    const value = entry.next;
    entry.next = undefined;
    entry.sent = performance.now();
    try {
      await send('PUT', '/api/settings/' + key, value);
      show($('setting-result'), `${key} = ${JSON.stringify(value)}`);
    } catch (error) {
      show($('setting-result'), error.message, true);
    }
  }
  entry.busy = false;
  refreshControl(key);
}

async function reset(key) {
  try {
    await send('DELETE', '/api/settings/' + key);
    show($('setting-result'), `${key}: back to its default`);
  } catch (error) {
    show($('setting-result'), error.message, true);
  }
}

const formatTimers = new Map();

function previewFormat(key, pattern, output) {
  clearTimeout(formatTimers.get(key));
  formatTimers.set(key, setTimeout(async () => {
    try {
      const answer = await send('GET', '/api/format?pattern=' + encodeURIComponent(pattern));
      show(output, answer.text === null ? 'the date formatter cannot format this pattern' : answer.text,
           answer.text === null);
    } catch (error) {
      show(output, error.message, true);
    }
  }, 120));
}

// The control a setting's accessor calls for.
function makeControl(setting) {
  const row = document.createElement('div');
  row.className = 'setting';
  row.dataset.setting = setting.key;
  const label = document.createElement('label');
  label.className = 'name';
  label.textContent = labelOf(setting);
  label.title = setting.key;
  const control = document.createElement('div');
  control.className = 'control';
  const id = 'setting-' + setting.key;
  label.htmlFor = id;

  if (setting.choices || setting.meaning === 'font') {
    const menu = document.createElement('select');
    menu.id = id;
    menu.dataset.key = setting.key;
    const choices = setting.choices || fonts.map((family) => ({ value: family, label: family }));
    for (const choice of choices) {
      const option = document.createElement('option');
      option.value = String(choice.value);
      option.textContent = setting.choices ? `${choice.value} ${choice.label}` : choice.label;
      menu.append(option);
    }
    menu.addEventListener('change', () =>
      write(setting.key, setting.type === 'string' ? menu.value : Number(menu.value)));
    control.append(menu);
  } else if (setting.type === 'bool') {
    const input = document.createElement('input');
    input.type = 'checkbox';
    input.className = 'switch';
    input.id = id;
    input.dataset.key = setting.key;
    input.addEventListener('change', () => write(setting.key, input.checked));
    control.append(input);
  } else if (setting.type === 'colour') {
    const picker = document.createElement('input');
    picker.type = 'color';
    picker.id = id;
    picker.dataset.key = setting.key;
    const alpha = document.createElement('input');
    alpha.type = 'range';
    alpha.min = 0; alpha.max = 1; alpha.step = 0.01;
    alpha.className = 'alpha';
    alpha.title = 'alpha';
    const update = () => write(setting.key, `${picker.value.toUpperCase()}:${Number(alpha.value)}`);
    picker.addEventListener('input', update);
    alpha.addEventListener('input', update);
    control.append(picker, alpha);
  } else if (setting.type === 'string') {
    const input = document.createElement('input');
    input.type = 'text';
    input.id = id;
    input.dataset.key = setting.key;
    input.addEventListener('change', () => write(setting.key, input.value));
    control.append(input);
    if (setting.meaning === 'format') {
      const output = document.createElement('output');
      output.className = 'format-preview';
      output.htmlFor = id;
      input.addEventListener('input', () => previewFormat(setting.key, input.value, output));
      control.append(output);
    }
  } else if (setting.meaning === 'fraction') {
    const input = document.createElement('input');
    input.type = 'range';
    input.min = 0; input.max = 1; input.step = 0.005;
    input.id = id;
    input.dataset.key = setting.key;
    const shown = document.createElement('output');
    shown.htmlFor = id;
    input.addEventListener('input', () => {
      shown.value = Number(input.value).toFixed(3);
      write(setting.key, Number(input.value));
    });
    control.append(input, shown);
  } else {
    const input = document.createElement('input');
    input.type = 'number';
    input.step = setting.type === 'int' ? 1 : 'any';
    if (setting.min !== null) input.min = setting.min;
    if (setting.max !== null) input.max = setting.max;
    input.id = id;
    input.dataset.key = setting.key;
    // A refused entry gives way to the value the settings hold, even while
    // the field keeps the focus.
    const restore = () => { input.value = Number(currentValue(setting)); };
    input.addEventListener('change', () => {
      if (input.value === '' || !Number.isFinite(Number(input.value))) return restore();
      const number = Number(input.value);
      if (outOfRange(setting, number)) {
        const kind = setting.type === 'int' ? 'a whole number' : 'a number';
        show($('setting-result'), `${setting.key} takes ${kind} ${rangeText(setting)}; ${number} is outside it`, true);
        return restore();
      }
      write(setting.key, number);
    });
    control.append(input);
  }
  if (setting.unit) {
    const unit = document.createElement('span');
    unit.className = 'unit';
    unit.textContent = setting.unit;
    control.append(unit);
  }

  const back = document.createElement('button');
  back.className = 'reset';
  back.type = 'button';
  back.textContent = '↺';
  back.title = 'back to the default';
  back.addEventListener('click', () => reset(setting.key));
  row.append(label, control, back);
  if (setting.description) {
    const description = document.createElement('p');
    description.className = 'description';
    description.textContent = setting.description;
    row.append(description);
  }
  return row;
}

// Shows the value the settings hold now, unless the user is typing in it
// or a write of it is still on its way (a dragged slider would jump back).
function refreshControl(key) {
  const setting = catalogue.get(key);
  const row = document.querySelector(`[data-setting="${key}"]`);
  if (!setting || !row || writes.get(key)?.busy) return;
  const value = currentValue(setting);
  row.classList.toggle('changed', Object.prototype.hasOwnProperty.call(userValues, key));
  const input = row.querySelector('[data-key]');
  if (input === document.activeElement && (input.type === 'text' || input.type === 'number')) return;
  if (input.tagName === 'SELECT') {
    // A value the menu does not offer (set elsewhere) shows as itself.
    const text = String(value);
    if (![...input.options].some((option) => option.value === text)) {
      const option = document.createElement('option');
      option.value = option.textContent = text;
      input.append(option);
    }
    input.value = text;
  } else if (setting.type === 'bool') {
    input.checked = Boolean(value);
  } else if (setting.type === 'colour') {
    const colour = parseColour(value, setting.default);
    input.value = colour.hex;
    row.querySelector('.alpha').value = colour.alpha;
  } else if (setting.type === 'string') {
    input.value = typeof value === 'string' ? value : String(value);
    const output = row.querySelector('.format-preview');
    if (output) previewFormat(key, input.value, output);
  } else {
    input.value = Number(value);
    const shown = row.querySelector('output');
    if (shown) shown.value = Number(value).toFixed(3);
  }
}

function buildPane(groups) {
  const pane = $('pane');
  pane.replaceChildren();
  for (const group of groups) {
    const box = document.createElement('details');
    box.className = 'group';
    box.dataset.group = group.name;
    const title = document.createElement('summary');
    const name = document.createElement('span');
    name.textContent = group.name;
    const differs = document.createElement('span');
    differs.className = 'differs';
    title.append(name, ' ', differs);
    const resetGroup = document.createElement('button');
    resetGroup.type = 'button';
    resetGroup.className = 'reset-group';
    resetGroup.textContent = 'Reset this group';
    resetGroup.title = `every setting of ${group.name} back to its default`;
    resetGroup.addEventListener('click', () =>
      settingsAction('/api/reset', { group: group.name }, `${group.name}: back to the defaults`));
    box.append(title, resetGroup);
    for (const setting of group.settings) catalogue.set(setting.key, setting);

    if (group.perState) {
      const tabs = document.createElement('div');
      tabs.className = 'tabs';
      tabs.setAttribute('role', 'tablist');
      const pages = [];
      STATE_NAMES.forEach((name, state) => {
        const tab = document.createElement('button');
        tab.type = 'button';
        tab.textContent = `${state} ${name}`;
        tab.dataset.state = state;
        tab.title = 'the settings of this lock-screen state';
        tab.setAttribute('role', 'tab');
        const page = document.createElement('div');
        page.className = 'state-page';
        page.hidden = state !== 0;
        tab.setAttribute('aria-selected', String(state === 0));
        tab.addEventListener('click', () => {
          pages.forEach((p, i) => { p.hidden = i !== state; });
          tabs.querySelectorAll('button').forEach((t, i) => t.setAttribute('aria-selected', String(i === state)));
        });
        tabs.append(tab);
        pages.push(page);
      });
      box.append(tabs, ...pages);
      for (const setting of group.settings)
        (setting.state === null ? box : pages[setting.state]).append(makeControl(setting));
    } else {
      for (const setting of group.settings) box.append(makeControl(setting));
    }
    pane.append(box);
  }
  pane.querySelector('details')?.setAttribute('open', '');
  refreshAll();
}

function refreshAll() {
  for (const key of catalogue.keys()) refreshControl(key);
  for (const box of document.querySelectorAll('#pane .group')) {
    const settings = [...box.querySelectorAll('[data-setting]')].map((row) => catalogue.get(row.dataset.setting));
    const count = settings.filter(differsFromDefault).length;
    box.querySelector('.differs').textContent = count ? `${count} differ from the defaults` : '';
  }
}

// Shows the settings whose key, name or description holds every word of
// the search, and the groups that have one; an empty search shows all.
function filterPane(query) {
  const words = query.toLowerCase().split(/\s+/).filter(Boolean);
  let shown = 0;
  for (const box of document.querySelectorAll('#pane .group')) {
    let any = false;
    for (const row of box.querySelectorAll('[data-setting]')) {
      const setting = catalogue.get(row.dataset.setting);
      const text = `${setting.key} ${labelOf(setting)} ${setting.description || ''}`.toLowerCase();
      const match = words.every((word) => text.includes(word));
      row.hidden = !match;
      any = any || match;
    }
    box.hidden = !any;
    if (any) ++shown;
    if (words.length && any) box.open = true;
  }
  show($('search-result'), words.length ? (shown ? '' : 'no setting matches') : '', shown === 0);
}

function showSamples(samples) {
  const select = $('play-artwork');
  for (const name of samples.filter((n) => /\.(png|jpe?g)$/i.test(n))) {
    const option = document.createElement('option');
    option.value = option.textContent = name;
    select.append(option);
  }
  const artwork = samples.find((n) => n.startsWith('artwork'));
  if (artwork) select.value = artwork;
}

// The weather the device holds when the page loads, as the fields' start.
function showWeather(weather) {
  for (const field of weatherFields()) {
    const value = weather[field.dataset.weatherKey];
    if (typeof value === 'string') field.value = value;
  }
}

// ---- The stream ----

function listen() {
  const source = new EventSource('/api/events');
  source.addEventListener('open', () => show($('connection'), 'live'));
  source.addEventListener('error', () => show($('connection'), 'reconnecting…', true));
  source.addEventListener('frame', (e) => { $('screen').src = e.data; });
  source.addEventListener('state', (e) => showState(JSON.parse(e.data)));
  source.addEventListener('posted', (e) => logPosted(JSON.parse(e.data)));
  source.addEventListener('settings', (e) => {
    userValues = JSON.parse(e.data).values || {};
    refreshAll();
  });
}

async function start() {
  wireEvents();
  wireApply();
  wireHistory();
  try {
    const pane = await send('GET', '/api/pane');
    fonts = pane.fonts || [];
    buildPane(pane.groups);
    $('setting-search').addEventListener('input', (e) => filterPane(e.target.value));
    showSamples(pane.samples);
    showWeather(pane.weather || {});
    showThemes(await send('GET', '/api/themes'));
  } catch (error) {
    show($('setting-result'), 'the settings pane did not load: ' + error.message, true);
  }
  listen();
}

start();
