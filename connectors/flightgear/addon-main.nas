# Zelvar MFI: the values Protocol/zelvar-mfi.xml sends that need more than a
# factor and an offset. Written under /zelvar-mfi/ on every frame.

# Piston engines report revolutions a minute; the display shows percent of
# the maximum. Set /zelvar-mfi/engine-max-rpm for an aircraft other than the
# Cessna 172 (2700).
var defaultMaxRpm = 2700;

# The same direction as an angle in [0, 360).
var wrap360 = func(angle) {
    var wrapped = math.fmod(angle, 360);
    return wrapped < 0 ? wrapped + 360 : wrapped;
};

var number = func(path, fallback) {
    var value = getprop(path);
    return value == nil ? fallback : value;
};

# Percent: N2 on a jet, RPM over the maximum on a piston engine.
var rpmPercent = func(engine) {
    var n2 = getprop(engine ~ "/n2");
    if (n2 != nil) return n2;
    var maxRpm = number("/zelvar-mfi/engine-max-rpm", defaultMaxRpm);
    return number(engine ~ "/rpm", 0) / maxRpm * 100;
};

var update = func {
    var heading = number("/orientation/heading-magnetic-deg", 0);
    # The ADF needle's bearing from the nose, clockwise, becomes the
    # direction on the card, counted counter-clockwise as the display wants.
    var adfFromNose = number("/instrumentation/adf/indicated-bearing-deg", 0);
    setprop("/zelvar-mfi/adf-card-deg", wrap360(360 - (heading + adfFromNose)));

    # A single engine shows on both gauges.
    var right = getprop("/engines/engine[1]/running") != nil ? "/engines/engine[1]" : "/engines/engine[0]";
    setprop("/zelvar-mfi/engine-rpm-left-percent", rpmPercent("/engines/engine[0]"));
    setprop("/zelvar-mfi/engine-rpm-right-percent", rpmPercent(right));
    setprop("/zelvar-mfi/engine-egt-right-degf", number(right ~ "/egt-degf", 0));
};

var main = func(addon) {
    update();
    var timer = maketimer(0, update);  # every frame
    timer.start();
};
