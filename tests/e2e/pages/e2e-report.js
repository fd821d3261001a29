// Lets a test page tell the mock what it saw: e2eReport(kind, data) posts
// {"kind": kind, "href": location.href, ...data} to /__mock/report on the
// page's own host, and resolves when the mock has it.
window.e2eReport = function (kind, data) {
  const report = Object.assign({ kind: kind, href: location.href }, data || {});
  return fetch("/__mock/report", { method: "POST", body: JSON.stringify(report) })
    .then(function () { return report; });
};

// Resolves after the first frame that follows the load has been drawn.
window.e2eAfterFirstPaint = function () {
  return new Promise(function (resolve) {
    requestAnimationFrame(function () { setTimeout(resolve, 0); });
  });
};
