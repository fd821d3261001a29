"""Helpers for end-to-end scenarios that run inside run-in-testnet:

    from e2e import Mock, Shell, Fakes, desktop_fakes, hosts, xwin, wait_until

Mock talks to the mock platform server, Shell starts the program under test,
xwin finds and drives its windows, Fakes records the desktop programs it
calls, and hosts() names the platform's hosts of this build."""

import os
from dataclasses import dataclass

import xwin
from fakes import Fakes, desktop_fakes
from mock_client import Mock, request_body
from procs import descendants, tree_rss_bytes
from shell import Shell
from waiting import wait_until

__all__ = ["Mock", "Shell", "Fakes", "desktop_fakes", "hosts", "xwin", "wait_until",
           "request_body", "descendants", "tree_rss_bytes", "Hosts"]


@dataclass(frozen=True)
class Hosts:
    panel: str        # the application server
    companion: str    # the second site
    maker: str        # the platform's domain itself
    deep: str         # two labels under the domain
    lookalike: str    # ends in the domain without a dot before it
    foreign: str      # nothing to do with the platform


def hosts():
    """The hosts that resolve to 127.0.0.1 in the test network."""
    maker = os.environ["TIRSA_MAKER_DOMAIN"]
    return Hosts(panel=os.environ["TIRSA_PANEL_HOST"], companion=os.environ["TIRSA_COMPANION_SITE_HOST"],
                 maker=maker, deep=f"deep.sub.{maker}", lookalike=f"evil{maker}", foreign="other.example")
