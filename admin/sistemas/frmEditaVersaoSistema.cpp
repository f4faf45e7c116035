/*
 * Lets the user edit one version record and run its release steps from the same window. PreencheDe
 * copies a record into the widgets and Dados reads them back, so between the two the widgets hold
 * the data. While Incluindo is set, paths and addresses are derived from Modelos and the four
 * number boxes; otherwise the loaded texts stay. The caller must therefore set Incluindo and
 * Modelos before the dialog is shown. The release buttons work on a new object from publicacao(),
 * filled from the current screen, and its log lines go to mmoLog.
 */
#include "admin/sistemas/frmEditaVersaoSistema.h"
#include "core/ui/DataEdt.h"

#include "admin/sistemas/EnvioFtp.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmEditaVersaoSistema::TfrmEditaVersaoSistema(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEditaVersaoSistema"));
    FechaComEsc = true;
    setWindowTitle(QStringLiteral("Editar Versão do Sistema"));
    resize(760, 620);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout();
    v->addLayout(g);
    g->addWidget(new QLabel(QStringLiteral("Data de Lançamento"), this), 0, 0);
    edtDtLancamento = new TDataEdt(this);
    edtDtLancamento->setMaximumWidth(QWIDGETSIZE_MAX);
    g->addWidget(edtDtLancamento, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Versão Atual"), this), 0, 1, 1, 4);
    // Addresses of the four member pointers, so one loop can create the boxes and fill the
    // members. The event filter set on them is what lets eventFilter notice when a number box
    // loses focus.
    TIntegerEdt **edts[] = {&edtNnVersao1, &edtNnVersao2, &edtNnVersao3, &edtNnVersao4};
    for (int i = 0; i < 4; ++i) {
        *edts[i] = new TIntegerEdt(this);
        (*edts[i])->setMaximumWidth(50);
        (*edts[i])->installEventFilter(this);
        g->addWidget(*edts[i], 1, 1 + i);
    }
    // A new version is optional and inactive until the administrator says otherwise.
    chbFlAtualizacaoAtiva = new QCheckBox(QStringLiteral("Atualização Ativa"), this);
    chbFlVersaoMinima = new QCheckBox(QStringLiteral("Versão Mínima"), this);
    g->addWidget(chbFlAtualizacaoAtiva, 1, 5);
    g->addWidget(chbFlVersaoMinima, 1, 6);
    v->addWidget(new QLabel(QStringLiteral("Descrição desta versão"), this));
    v->addWidget(new QLabel(QStringLiteral("De preferência coloque cada alteração em uma linha, iniciando com hífen"), this));
    mmoDsAtualizacao = new QPlainTextEdit(this);
    // Cuts typed, pasted or loaded notes to TamanhoMaximoNotas. setPlainText would emit
    // textChanged again from inside this handler, so the editor's signals are blocked during the
    // replacement. Replacing the text also resets the cursor to the start, hence the move to the
    // end.
    connect(mmoDsAtualizacao, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mmoDsAtualizacao->toPlainText();
        if (t.size() > TVersaoSistema::TamanhoMaximoNotas) {
            const QSignalBlocker b(mmoDsAtualizacao);
            mmoDsAtualizacao->setPlainText(t.left(TVersaoSistema::TamanhoMaximoNotas));
            mmoDsAtualizacao->moveCursor(QTextCursor::End);
        }
    });
    v->addWidget(mmoDsAtualizacao, 1);

    pgcAcoes = new QTabWidget(this);
    v->addWidget(pgcAcoes, 1);
    auto *acoes = new QWidget;
    auto *va = new QVBoxLayout(acoes);
    auto *h = new QHBoxLayout();
    btnComitarSVN = new QPushButton(QStringLiteral("Comitar no Git"), acoes);
    btnGerarInstalador = new QPushButton(QStringLiteral("Gerar Instalador"), acoes);
    btnFTP = new QPushButton(QStringLiteral("Enviar para FTP"), acoes);
    cmbFTP = new QComboBox(acoes);
    cmbFTP->addItems({QStringLiteral("FTP Remoto"), QStringLiteral("FTP Local")});
    btnAtualizaraSVN = new QPushButton(QStringLiteral("Atualizar Git"), acoes);
    btnOK = new QPushButton(QStringLiteral("OK"), acoes);
    // The casts give the braced list a single element type; without them the mix of button and
    // combo pointers would not compile.
    for (QWidget *w : {static_cast<QWidget *>(btnComitarSVN), static_cast<QWidget *>(btnGerarInstalador),
                       static_cast<QWidget *>(btnFTP), static_cast<QWidget *>(cmbFTP),
                       static_cast<QWidget *>(btnAtualizaraSVN), static_cast<QWidget *>(btnOK)})
        h->addWidget(w);
    va->addLayout(h);
    va->addWidget(new QLabel(QStringLiteral("O pacote de instalação recebe o nome com o número digitado nesta tela."), acoes));
    mmoLog = new QPlainTextEdit(acoes);
    mmoLog->setReadOnly(true);
    // Beyond 2000 lines the oldest ones are dropped, which bounds the memory used by a long log.
    mmoLog->setMaximumBlockCount(2000);
    mmoLog->setStyleSheet(QStringLiteral("background: gray; color: white;"));
    va->addWidget(mmoLog, 1);
    pgcAcoes->addTab(acoes, QStringLiteral("Ações"));

    auto *pastas = new QWidget;
    auto *f = new QFormLayout(pastas);
    // Adds a labelled row and returns its edit. The 250 limit also applies to setText, so a longer
    // path built from a template is cut as well.
    auto edit = [&](const QString &rotulo) {
        auto *e = new QLineEdit(pastas);
        e->setMaxLength(250);
        f->addRow(rotulo, e);
        return e;
    };
    edtDsArquivoOrigem1 = edit(QStringLiteral("Origem 1 do Arquivo de Instalação"));
    edtDsArquivoOrigem2 = edit(QStringLiteral("Origem 2 do Arquivo de Instalação"));
    edtDsArquivoDestino = edit(QStringLiteral("Destino do Arquivo de Instalação"));
    edtDsParametros = edit(QStringLiteral("Parâmetros de Execução do inst."));
    edtDsWebOrigem1 = edit(QStringLiteral("Url de Origem do aplicativo Web"));
    edtDsWebOrigem2 = edit(QStringLiteral("Url de Origem do aplicativo Web"));
    pgcAcoes->addTab(pastas, QStringLiteral("Pastas"));

    connect(btnAtualizaraSVN, &QPushButton::clicked, this, [this] { AtualizaSVN(); });
    connect(btnComitarSVN, &QPushButton::clicked, this, [this] { ComitaSVN(); });
    connect(btnGerarInstalador, &QPushButton::clicked, this, [this] { GeraInstalador(); });
    connect(btnFTP, &QPushButton::clicked, this, [this] { EnviaParaFTP(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // The default picker returns an empty string when the user cancels. ChavePrivadaEscolhida then
    // stays empty and the next upload asks again.
    EscolheChavePrivada = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Selecione a chave privada que assina as versões"), QString(),
                                            QStringLiteral("Chave privada PEM (*.pem *.key);;Todos os arquivos (*)"));
    };
}

void TfrmEditaVersaoSistema::FormShow()
{
    TfrmSimples::FormShow();
    edtNnVersao4->setFocus();
    // A stored version keeps its own installer parameters and addresses.
    if (Incluindo) {
        edtDsParametros->setText(Modelos.dsParametros);
        MontaCaminhoDoArquivo();
    }
}

// For a new version, leaving a number box rebuilds the paths and addresses, so texts typed by hand
// into those fields are replaced. The event still goes to the base class, because the box needs
// its own focus handling.
bool TfrmEditaVersaoSistema::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && Incluindo &&
        (watched == edtNnVersao1 || watched == edtNnVersao2 || watched == edtNnVersao3 || watched == edtNnVersao4))
        MontaCaminhoDoArquivo();
    return TfrmSimples::eventFilter(watched, event);
}

TNumeroVersao TfrmEditaVersaoSistema::Numero() const
{
    return {edtNnVersao1->Valor(), edtNnVersao2->Valor(), edtNnVersao3->Valor(), edtNnVersao4->Valor()};
}

// Applies the numbers on screen to the five templates. The execution parameters are not among
// them: FormShow copies those without a mask.
void TfrmEditaVersaoSistema::MontaCaminhoDoArquivo()
{
    const TNumeroVersao n = Numero();
    edtDsArquivoOrigem1->setText(AplicaMascaraVersao(Modelos.dsArquivoOrigem1, n));
    edtDsArquivoOrigem2->setText(AplicaMascaraVersao(Modelos.dsArquivoOrigem2, n));
    edtDsArquivoDestino->setText(AplicaMascaraVersao(Modelos.dsArquivoDestino, n));
    edtDsWebOrigem1->setText(AplicaMascaraVersao(Modelos.dsWebOrigem1, n));
    edtDsWebOrigem2->setText(AplicaMascaraVersao(Modelos.dsWebOrigem2, n));
}

// Counterpart of Dados. An invalid release date becomes an empty text, and the system id is not
// kept, which is why Dados asks for it.
void TfrmEditaVersaoSistema::PreencheDe(const TDadosVersao &v)
{
    idVersaoSistema = v.idVersaoSistema;
    edtDtLancamento->setText(v.dtLancamento.toString(QStringLiteral("dd/MM/yyyy")));
    edtNnVersao1->setValor(v.numero.v1);
    edtNnVersao2->setValor(v.numero.v2);
    edtNnVersao3->setValor(v.numero.v3);
    edtNnVersao4->setValor(v.numero.v4);
    chbFlAtualizacaoAtiva->setChecked(v.flAtiva);
    chbFlVersaoMinima->setChecked(v.flVersaoMinima);
    mmoDsAtualizacao->setPlainText(v.dsVersao);
    edtDsArquivoOrigem1->setText(v.dsArquivoOrigem1);
    edtDsArquivoOrigem2->setText(v.dsArquivoOrigem2);
    edtDsArquivoDestino->setText(v.dsArquivoDestino);
    edtDsParametros->setText(v.dsParametros);
    edtDsWebOrigem1->setText(v.dsWebOrigem1);
    edtDsWebOrigem2->setText(v.dsWebOrigem2);
}

// A date text that does not match dd/MM/yyyy gives an invalid QDate here, not an error. Paths and
// parameters are trimmed; the notes are returned exactly as typed.
TDadosVersao TfrmEditaVersaoSistema::Dados(int idSistema) const
{
    TDadosVersao v;
    v.idVersaoSistema = idVersaoSistema;
    v.idSistema = idSistema;
    v.dsVersao = mmoDsAtualizacao->toPlainText();
    v.dtLancamento = QDate::fromString(edtDtLancamento->text(), QStringLiteral("dd/MM/yyyy"));
    v.flAtiva = chbFlAtualizacaoAtiva->isChecked();
    v.flVersaoMinima = chbFlVersaoMinima->isChecked();
    v.numero = Numero();
    v.dsArquivoOrigem1 = edtDsArquivoOrigem1->text().trimmed();
    v.dsArquivoOrigem2 = edtDsArquivoOrigem2->text().trimmed();
    v.dsArquivoDestino = edtDsArquivoDestino->text().trimmed();
    v.dsParametros = edtDsParametros->text().trimmed();
    v.dsWebOrigem1 = edtDsWebOrigem1->text().trimmed();
    v.dsWebOrigem2 = edtDsWebOrigem2->text().trimmed();
    return v;
}

void TfrmEditaVersaoSistema::AdicionaLog(const QString &texto) { mmoLog->appendPlainText(texto); }

// Takes a snapshot of the screen: edits made afterwards do not reach the returned object. Its Log
// callback holds this dialog's pointer, so the object must not outlive the dialog.
TPublicacaoDeVersao TfrmEditaVersaoSistema::publicacao()
{
    TPublicacaoDeVersao p;
    p.Config = Configuracao;
    p.Numero = Numero();
    p.Parametros = edtDsParametros->text().trimmed();
    p.Notas = mmoDsAtualizacao->toPlainText();
    // The release step runs in the GUI thread, so pending events are processed after each log line
    // to let it appear. User input is held back, otherwise a click could start a second step
    // inside the running one.
    p.Log = [this](const QString &t) {
        AdicionaLog(t);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return p;
}

bool TfrmEditaVersaoSistema::AtualizaSVN()
{
    const bool ok = publicacao().AtualizaSVN();
    activateWindow();
    return ok;
}

bool TfrmEditaVersaoSistema::ComitaSVN()
{
    const bool ok = publicacao().ComitaSVN();
    activateWindow();
    return ok;
}

bool TfrmEditaVersaoSistema::GeraInstalador()
{
    // Override cursors form a stack, so this call needs exactly one matching
    // restoreOverrideCursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = publicacao().GeraInstalador();
    QApplication::restoreOverrideCursor();
    activateWindow();
    return ok;
}

bool TfrmEditaVersaoSistema::EnviaParaFTP()
{
    // Server, login, password and the authority of the server's certificate are settings of this workstation.
    const QString secao = QStringLiteral("Publicação de Versão");
    // May be null; the reads below then yield empty strings.
    TIniFile *ini = Local->Ini.get();
    // The combo changes just the server key. User, password and certificate are read from the same
    // keys for both choices.
    const QString servidor = ini ? ini->ReadString(secao, cmbFTP->currentIndex() == 0 ? QStringLiteral("FTP Remoto")
                                                                                      : QStringLiteral("FTP Local"))
                                 : QString();
    TEnvioFtp envio(servidor, ini ? ini->ReadString(secao, QStringLiteral("Usuário FTP")) : QString(),
                    ini ? ini->ReadString(secao, QStringLiteral("Senha FTP")) : QString(),
                    ini ? ini->ReadString(secao, QStringLiteral("Certificado CA FTP")) : QString());
    // The signing key is the releaser's own file (a path relative to "Config.ini" is taken from its folder).
    QString chave = ini ? ini->ReadString(secao, QStringLiteral("ChavePrivadaAssinatura")).trimmed() : QString();
    // Order of preference: the configured key, the file picked earlier in this dialog, then the
    // picker. ini cannot be null in the first branch, since a non-empty chave came from it.
    // absoluteFilePath leaves an absolute path unchanged. Without an Inno Setup project the user
    // is not asked and chave stays empty.
    if (!chave.isEmpty())
        chave = QFileInfo(ini->fileName()).dir().absoluteFilePath(chave);
    else if (!ChavePrivadaEscolhida.isEmpty())
        chave = ChavePrivadaEscolhida;
    else if (EscolheChavePrivada && !Configuracao.ArquivoDeProjetoInnoSetup.trimmed().isEmpty())
        chave = ChavePrivadaEscolhida = EscolheChavePrivada();
    TPublicacaoDeVersao p = publicacao();
    p.ArquivoChavePrivada = chave;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A version still being included is passed as id 0, whatever idVersaoSistema holds.
    const bool ok = p.EnviaParaFTP(envio, Incluindo ? 0 : idVersaoSistema);
    QApplication::restoreOverrideCursor();
    // Copied after success alone, so a failed attempt does not replace the values of an earlier
    // upload.
    if (ok) {
        Sha256Enviado = p.Sha256;
        AssinaturaEnviada = p.Assinatura;
    }
    activateWindow();
    return ok;
}

// On a validation error the dialog stays open with its contents. Dados gets system id 0 because
// the dialog does not know the real one. Nothing is stored here: the notes go to the clipboard and
// the dialog closes with 1.
void TfrmEditaVersaoSistema::btnOKClick()
{
    const QString erro = TVersaoSistema::Valida(Dados(0));
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        return;
    }
    if (QClipboard *c = QApplication::clipboard())
        c->setText(mmoDsAtualizacao->toPlainText());
    Fecha(1);
}
