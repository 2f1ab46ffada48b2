"use strict";
// Plays back what the play designer worked out: every step's pieces at sampled moments, which
// this page only interpolates between. It knows no rule of the game, so it cannot drift from
// the designer.
(function () {
    const book = JSON.parse(document.getElementById("plays").textContent);
    const svgNs = "http://www.w3.org/2000/svg";
    const $ = (id) => document.getElementById(id);
    const court = $("court"), pieces = $("pieces"), playList = $("playList");
    const state = { play: -1, step: -1, time: 0, playing: false, speed: 1, shownStep: -1 };
    let pieceUses = [];
    let last = 0;

    function currentPlay() { return book.plays[state.play]; }
    function currentStep() { return currentPlay().steps[state.step]; }

    function showPlay(index) {
        state.play = index;
        const play = currentPlay();
        court.setAttribute("viewBox", "0 0 " + play.width + " " + play.height);
        $("courtArt").setAttribute("href", "#a" + play.court);
        pieces.textContent = "";
        pieceUses = play.pieces.map((art) => {
            const use = document.createElementNS(svgNs, "use");
            use.setAttribute("href", "#a" + art);
            pieces.appendChild(use);
            return use;
        });
        $("title").textContent = play.name;
        document.title = play.name;
        playList.value = String(index);
        state.shownStep = -1;
    }

    // Where every piece stands a time into a step: the samples either side, in proportion.
    function positions(step, time) {
        const at = Math.max(0, Math.min(time, step.duration)) * book.rate;
        const i = Math.min(Math.floor(at), step.frames.length - 1);
        const j = Math.min(i + 1, step.frames.length - 1);
        const part = at - i;
        const out = step.start.slice();
        step.moving.forEach((piece, k) => {
            const a = step.frames[i], b = step.frames[j];
            out[2 * piece] = a[2 * k] + (b[2 * k] - a[2 * k]) * part;
            out[2 * piece + 1] = a[2 * k + 1] + (b[2 * k + 1] - a[2 * k + 1]) * part;
        });
        return out;
    }

    function render() {
        const play = currentPlay(), step = currentStep();
        if (state.shownStep !== state.step) {
            state.shownStep = state.step;
            $("marks").setAttribute("href", "#a" + step.marks);
            $("ends").setAttribute("href", "#a" + step.ends);
            $("stepLabel").textContent = "Step " + (state.step + 1) + " of " + play.steps.length;
            $("note").textContent = step.note;
            $("previous").disabled = state.step === 0;
            $("next").disabled = state.step === play.steps.length - 1;
        }
        const at = positions(step, state.time);
        pieceUses.forEach((use, piece) => {
            use.setAttribute("transform", "translate(" + at[2 * piece].toFixed(1) + " " + at[2 * piece + 1].toFixed(1) + ")");
        });
        const label = state.playing ? "Pause" : "Play";
        $("playPause").setAttribute("aria-label", label);
        $("playPause").title = label;
        $("playIcon").setAttribute("d", state.playing ? "M6 4h4v16H6zM14 4h4v16h-4z" : "M7 4v16l13-8z");
        document.body.dataset.moment = [state.play + 1, state.step + 1, state.time.toFixed(2), state.playing].join(" ");
    }

    function tick(now) {
        if (!state.playing)
            return;
        const elapsed = Math.min(0.25, (now - last) / 1000);
        last = now;
        state.time += elapsed * state.speed;
        const play = currentPlay();
        while (state.time >= currentStep().duration) {
            if (state.step + 1 >= play.steps.length) {
                state.time = currentStep().duration;
                state.playing = false;
                break;
            }
            state.time -= currentStep().duration;
            state.step += 1;
        }
        render();
        if (state.playing)
            requestAnimationFrame(tick);
    }

    function setPlaying(playing) {
        if (playing && state.step === currentPlay().steps.length - 1 && state.time >= currentStep().duration) {
            state.step = 0;
            state.time = 0;
        }
        state.playing = playing;
        render();
        if (playing) {
            last = performance.now();
            requestAnimationFrame(tick);
        }
    }

    // To another step's start; a playback goes on from there.
    function go(delta) {
        const target = state.step + delta;
        if (target < 0 || target >= currentPlay().steps.length)
            return;
        state.step = target;
        state.time = 0;
        last = performance.now();
        render();
    }

    // "#play=2&step=3&t=1.5" shows the second play's third step 1.5 seconds in, paused; t=end
    // at its end. Numbers count from 1, as the page shows them.
    function showFragment() {
        const fields = new URLSearchParams(location.hash.replace(/^#/, ""));
        if (![...fields.keys()].length)
            return false;
        const number = (name, count) => Math.max(0, Math.min(count - 1, (parseInt(fields.get(name), 10) || 1) - 1));
        const play = number("play", book.plays.length);
        if (play !== state.play)
            showPlay(play);
        state.step = number("step", currentPlay().steps.length);
        const t = fields.get("t");
        state.time = t === "end" ? currentStep().duration : Math.max(0, parseFloat(t) || 0);
        state.playing = false;
        render();
        return true;
    }

    book.plays.forEach((play, index) => playList.add(new Option(play.name, String(index))));
    playList.hidden = book.plays.length < 2;
    $("title").hidden = !playList.hidden;
    playList.addEventListener("change", () => {
        showPlay(parseInt(playList.value, 10));
        state.step = 0;
        state.time = 0;
        setPlaying(false);
    });
    $("playPause").addEventListener("click", () => setPlaying(!state.playing));
    $("previous").addEventListener("click", () => go(-1));
    $("next").addEventListener("click", () => go(1));
    $("speed").addEventListener("change", () => { state.speed = parseFloat($("speed").value) || 1; });
    document.addEventListener("keydown", (event) => {
        if (event.target instanceof HTMLSelectElement || event.altKey || event.ctrlKey || event.metaKey)
            return;
        if (event.key === "ArrowRight") go(1);
        else if (event.key === "ArrowLeft") go(-1);
        else if (event.key === " " && !(event.target instanceof HTMLButtonElement)) setPlaying(!state.playing);
        else return;
        event.preventDefault();
    });
    // A swipe across the court or the note: to the left for the next step, to the right for
    // the one before.
    let touch = null;
    document.addEventListener("touchstart", (event) => {
        touch = event.touches.length === 1 ? { x: event.touches[0].clientX, y: event.touches[0].clientY } : null;
    }, { passive: true });
    document.addEventListener("touchend", (event) => {
        if (!touch || event.changedTouches.length !== 1)
            return;
        const dx = event.changedTouches[0].clientX - touch.x, dy = event.changedTouches[0].clientY - touch.y;
        touch = null;
        if (Math.abs(dx) > 40 && Math.abs(dx) > 1.5 * Math.abs(dy))
            go(dx < 0 ? 1 : -1);
    });
    window.addEventListener("hashchange", showFragment);

    showPlay(0);
    state.step = 0;
    if (!showFragment())
        render();
})();
