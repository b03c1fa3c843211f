// The board page: takes the snapshot and then every change of the live race
// over a WebSocket and redraws. Reconnects by itself and shows "no
// connection" meanwhile. Read-only: it never sends anything.
"use strict";

const TEXTS = {
  de: {
    pos: "Pl.", driver: "Fahrer", laps: "Runden", last: "Letzte", best: "Beste", gap: "Abstand",
    place: "Pl.", starts: "Starts", points: "Punkte", group: "Gr.", order: "Startfolge",
    heat: (n, m) => `Lauf ${n} von ${m}`, next: (g, d) => `Als Nächstes: Gruppe ${g} – ${d}`,
    offline: "Keine Verbindung – neuer Versuch …", lap: "R",
    modes: { idle: "Leerlauf", training: "Training", startLights: "Startampel", heat: "Rennen",
             lastTen: "Letzte 10 s", rollout: "Ausrollen", pause: "Pause", segments: "Segmente" },
    bestLap: (d, t) => `Schnellste Runde: ${d} ${t}`,
    falseStart: (l) => `Fehlstart Bahn ${l}`, heatEnd: (n) => `Lauf ${n} beendet`,
    lane: (n) => `Bahn ${n}`, record: "Rekord",
    trackRecord: (t, d, n) => `Bahnrekord ${t} ${d} (Bahn ${n})`,
    doubts: { "zu kurz": "zu kurz", "zu lang": "zu lang", "Doppelauslösung": "Doppelauslösung",
              "Bahn still": "Bahn still" },
  },
  en: {
    pos: "Pos", driver: "Driver", laps: "Laps", last: "Last", best: "Best", gap: "Gap",
    place: "Pl.", starts: "Starts", points: "Points", group: "Grp", order: "Running order",
    heat: (n, m) => `Heat ${n} of ${m}`, next: (g, d) => `Next: group ${g} – ${d}`,
    offline: "No connection – retrying …", lap: "L",
    modes: { idle: "Idle", training: "Training", startLights: "Start lights", heat: "Race",
             lastTen: "Last 10 s", rollout: "Roll-out", pause: "Pause", segments: "Segments" },
    bestLap: (d, t) => `Fastest lap: ${d} ${t}`,
    falseStart: (l) => `False start lane ${l}`, heatEnd: (n) => `Heat ${n} over`,
    lane: (n) => `Lane ${n}`, record: "Record",
    trackRecord: (t, d, n) => `Track record ${t} ${d} (lane ${n})`,
    doubts: { "zu kurz": "too short", "zu lang": "too long", "Doppelauslösung": "double trigger",
              "Bahn still": "silent lane" },
  },
};

let lang = (() => {
  try {
    const chosen = localStorage.getItem("kartello-lang");
    if (chosen === "de" || chosen === "en") return chosen;
  } catch (e) { /* storage may be off */ }
  return (navigator.language || "de").toLowerCase().startsWith("de") ? "de" : "en";
})();
let state = null;
let drawPending = false;

const $ = (id) => document.getElementById(id);

function el(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}

function lapTime(ms) {
  if (!ms) return "–";
  const m = Math.floor(ms / 60000), s = Math.floor(ms / 1000) % 60, r = ms % 1000;
  const sec = (m ? String(s).padStart(2, "0") : String(s)) + "." + String(r).padStart(3, "0");
  return m ? `${m}:${sec}` : sec;
}

function clock(seconds) {
  const h = Math.floor(seconds / 3600), m = Math.floor(seconds / 60) % 60, s = seconds % 60;
  const mm = String(m).padStart(2, "0"), ss = String(s).padStart(2, "0");
  return h ? `${h}:${mm}:${ss}` : `${mm}:${ss}`;
}

function setLang(l) {
  lang = l;
  try { localStorage.setItem("kartello-lang", l); } catch (e) { /* ignore */ }
  document.documentElement.lang = l;
  $("lang-de").setAttribute("aria-pressed", l === "de");
  $("lang-en").setAttribute("aria-pressed", l === "en");
  document.querySelectorAll("[data-t]").forEach((e) => { e.textContent = TEXTS[l][e.dataset.t]; });
  $("offline").textContent = TEXTS[l].offline;
  draw();
}

function draw() {
  drawPending = false;
  if (!state) return;
  const T = TEXTS[lang];
  const race = state.race;
  $("title").textContent = race.title || "Kartello";
  const mode = $("mode");
  mode.textContent = race.mode === "startLights" && race.lights
    ? `${T.modes.startLights} ${"●".repeat(race.lights)}` : T.modes[race.mode] || race.mode;
  mode.className = "mode " + race.mode;
  $("heat").textContent = race.heats ? T.heat(race.heat, race.heats) : "";
  $("clock").textContent = race.timeLeft >= 0 ? clock(race.timeLeft)
    : race.mode === "idle" ? "" : clock(race.elapsed);
  $("record").textContent = race.record
    ? T.trackRecord(lapTime(race.record), race.recordDriver, race.recordLane) : "";

  const lanes = $("lanes").tBodies[0];
  lanes.replaceChildren();
  const shown = state.lanes.filter((l) => l.active);
  shown.sort((a, b) => a.position - b.position);
  for (const l of shown) {
    const tr = el("tr");
    tr.id = "lane-" + l.lane;
    tr.append(el("td", "pos", l.position || ""));
    const d = el("td", "driver", l.driver);
    d.style.setProperty("--lane", l.colour);
    d.title = `${T.lane(l.lane)} ${l.name || ""}`;
    tr.append(d);
    const laps = el("td", "num laps", String(l.laps));
    laps.dataset.laps = l.laps;
    tr.append(laps);
    const last = el("td", "num last", lapTime(l.last));
    if (l.doubt) {
      // The lap audit doubts the last lap: a mark with the reason.
      const why = l.doubt.split(", ").map((w) => T.doubts[w] || w).join(", ");
      const mark = el("span", "doubt", "?");
      mark.title = why;
      last.classList.add("doubtful");
      tr.classList.add("doubtful");
      last.append(" ", mark, el("span", "doubt-why", why));
    }
    tr.append(last);
    tr.append(el("td", "num best" + (l.newBest ? " newBest" : ""), lapTime(l.best)));
    const record = el("td", "num record", lapTime(l.record));
    if (l.record) record.title = l.recordDriver;
    tr.append(record);
    tr.append(el("td", "num gap", l.position === 1 ? "" : l.gapLaps
      ? `−${l.gapLaps} ${T.lap}` : l.gapMs > 0 ? `+${(l.gapMs / 1000).toFixed(3)}` : ""));
    lanes.append(tr);
  }

  const events = $("events");
  events.replaceChildren();
  for (const e of state.events.slice(-4).reverse()) {
    const text = e.kind === "bestLap" ? T.bestLap(e.driver, lapTime(e.ms))
      : e.kind === "falseStart" ? T.falseStart(e.lanes.join(", ")) : T.heatEnd(e.heat);
    events.append(el("li", e.kind, text));
  }

  const table = state.table;
  $("table-name").textContent = table.name || "";
  $("next").textContent = table.nextGroup
    ? T.next(table.nextGroup, table.nextDrivers.join(", ")) : "";
  const onTrack = new Set(shown.map((l) => l.driver));
  const rows = $("table").tBodies[0];
  rows.replaceChildren();
  for (const r of table.rows) {
    const tr = el("tr", (r.active ? "" : "inactive") + (onTrack.has(r.driver) ? " onTrack" : "")
      + (r.active && r.group && r.group === table.nextGroup ? " next" : ""));
    tr.append(el("td", "pos", r.place || ""), el("td", "", r.driver),
      el("td", "num", r.starts), el("td", "num", r.laps.toFixed(2)),
      el("td", "num", r.points), el("td", "", r.group));
    rows.append(tr);
  }

  const order = $("order").tBodies[0];
  order.replaceChildren();
  state.order.forEach((heat, i) => {
    const tr = el("tr");
    tr.append(el("td", "", T.heat(i + 1, state.order.length)));
    heat.forEach((d) => tr.append(el("td", "", d || "–")));
    order.append(tr);
  });
}

function later() {
  if (!drawPending) {
    drawPending = true;
    requestAnimationFrame(draw);
  }
}

function apply(change) {
  const d = change.data;
  switch (change.kind) {
    case "race": state.race = d; break;
    case "lanes": state.lanes = d; break;
    case "lane": state.lanes[d.lane - 1] = d; break;
    case "order": state.order = d; break;
    case "table": state.table = d; break;
    case "event":
      state.events.push(d);
      if (state.events.length > 10) state.events.shift();
      break;
  }
  state.seq = change.seq;
}

let retry = 500;
function connect() {
  const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
  ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.kind === "snapshot") {
      state = msg.data;
      retry = 500;
      $("offline").hidden = true;
      document.body.dataset.seq = state.seq;
    } else if (state && msg.seq === state.seq + 1) {
      apply(msg);
      document.body.dataset.seq = state.seq;
    } else if (state && msg.seq > state.seq + 1) {
      ws.close(); // a change was missed: start again from a snapshot
      return;
    }
    later();
  };
  ws.onclose = () => {
    $("offline").hidden = false;
    setTimeout(connect, retry);
    retry = Math.min(retry * 2, 5000);
  };
}

$("lang-de").onclick = () => setLang("de");
$("lang-en").onclick = () => setLang("en");
setLang(lang);
connect();
