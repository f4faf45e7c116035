# An HTTPS peer standing in for the top-up provider in tests (authorization and API servers on one port).
# for it in the answers file (JSON: {"/path": [{"status": 200, "body": {...} or "text", "delay": 0}, ...]},
# the last answer repeating; a new script starts the counts again). Every request is appended to the log file as one JSON line.
import json
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

porta, cert, chave, ca, modo, respostas, registro = sys.argv[1:8]
usadas = {}


class Tratador(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def responde(self):
        tamanho = int(self.headers.get('Content-Length') or 0)
        corpo = self.rfile.read(tamanho) if tamanho else b''
        peer = self.connection.getpeercert() or {}
        cn = ''
        for rdn in peer.get('subject', ()):
            for k, v in rdn:
                if k == 'commonName':
                    cn = v
        with open(registro, 'a', encoding='utf-8') as f:
            f.write(json.dumps({'method': self.command, 'path': self.path, 'cliente': cn,
                                'headers': {k.lower(): v for k, v in self.headers.items()},
                                'body': corpo.decode('utf-8', 'replace')}) + '\n')
        with open(respostas, encoding='utf-8') as f:
            texto = f.read()
        roteiro = json.loads(texto)
        if usadas.get('__roteiro__') != texto:
            usadas.clear()
            usadas['__roteiro__'] = texto
        caminho = self.path.split('?')[0]
        lista = roteiro.get(caminho) or roteiro.get('*') or [{'status': 404, 'body': 'sem rota'}]
        i = usadas.get(caminho, 0)
        usadas[caminho] = i + 1
        r = lista[min(i, len(lista) - 1)]
        if r.get('delay'):
            time.sleep(r['delay'])
        b = r.get('body', '')
        dados = (b if isinstance(b, str) else json.dumps(b)).encode('utf-8')
        self.send_response(r.get('status', 200))
        self.send_header('Content-Type', 'application/json')
        self.send_header('Content-Length', str(len(dados)))
        self.end_headers()
        self.wfile.write(dados)

    do_POST = responde
    do_GET = responde
    do_DELETE = responde


ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.minimum_version = ssl.TLSVersion.TLSv1_2
ctx.load_cert_chain(cert, chave)
ctx.load_verify_locations(ca)
ctx.verify_mode = ssl.CERT_OPTIONAL if modo == 'opcional' else ssl.CERT_REQUIRED
srv = ThreadingHTTPServer(('127.0.0.1', int(porta)), Tratador)
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
srv.serve_forever()
