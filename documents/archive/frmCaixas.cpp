/*
 * Files contract documents into physical boxes and shows or audits what a box holds.
 * TfrmGerenciamentoDeCaixas narrows the choice to one box and opens TfrmVisualizaCaixa, whose
 * idCaixa must be set before it is shown and whose Documentos and Cabecalho feed the list, the
 * audit, the scan viewer and the spreadsheet. ArquivaDocumento runs TfrmEditaArquivoDocumento to
 * get a box and file paths, passes them to arquivo::TArquivamento and reports the outcome itself.
 * The box view reloads its list after an audit attempt or a successful filing, so rows and totals
 * follow the database.
 */
#include "documents/archive/frmCaixas.h"
#include "documents/archive/ListasDaCaixa.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/Geral.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmVisualizaCaixa);
// TfrmEditaArquivoDocumento is not registered alongside these two; ArquivaDocumento constructs it
// directly.
QV_REGISTRA_TELA(TfrmGerenciamentoDeCaixas);

namespace {
QIcon IconeDoEstado(int estado)
{
    // The colours stand in state order, state 1 first, so the index is the state minus one.
    static const QColor cores[] = {Qt::gray, QColor(0xE0, 0xA0, 0x00), QColor(0x20, 0xA0, 0x40), QColor(0xC0, 0x20, 0x20)};
    QPixmap px(14, 14);
    // A new pixmap has undefined content; without this fill the corners around the circle could
    // show garbage.
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // The clamp keeps the index inside the table: a state of 0 is drawn as state 1 and a state of
    // 5 as state 4.
    p.setBrush(cores[qBound(1, estado, 4) - 1]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 12, 12);
    return QIcon(px);
}

QString TextoDaFalhaDoArquivamento(const std::exception &e)
{
    // Database errors carry their text in message(); for other exceptions what() is read as UTF-8,
    // so accented text survives.
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

void Centraliza(QWidget *janela, QWidget *origem)
{
    // Without an origin window the dialog stays where it is.
    if (!origem)
        return;
    const QRect r = origem->geometry();
    // Half the difference in size is added to the origin's corner: with an origin at left 100 and
    // 800 wide, a dialog 520 wide lands at 100 + 280 / 2 = 240. A dialog larger than its origin
    // gets a negative offset and overlaps it evenly. The result is a screen position only if
    // origem is a top-level window, since a child's geometry() is relative to its parent.
    janela->move(r.left() + (r.width() - janela->width()) / 2, r.top() + (r.height() - janela->height()) / 2);
}
} // namespace

// Draws with IconeDoEstado, the same function the list rows use, so the legend and the rows share
// one colour table. A new state means changing that table, its clamp and this loop's limit
// together.
QWidget *LegendaDosEstados(QWidget *pai)
{
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Legenda:"), w));
    for (int e = 1; e <= 4; ++e) {
        auto *img = new QLabel(w);
        img->setPixmap(IconeDoEstado(e).pixmap(14, 14));
        l->addWidget(img);
        l->addWidget(new QLabel(arquivo::LegendaDoEstado(e), w));
    }
    l->addStretch();
    return w;
}

// ---------------------------------------------------------------- archiving dialog
TfrmEditaArquivoDocumento::TfrmEditaArquivoDocumento(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmEditaArquivoDocumento"), QStringLiteral("Editar Arquivo"), QSize(520, 420));
    raiz->addWidget(new QLabel(QStringLiteral("Caixa do contrato"), this));
    auto *form = new QFormLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbCaixa = new QComboBox(this);
    cbbCaixa->setObjectName(QStringLiteral("cbbCaixa"));
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setReadOnly(true);
    form->addRow(QStringLiteral("Selecione uma Filial"), cbbFilial);
    form->addRow(QStringLiteral("Código da Caixa"), cbbCaixa);
    form->addRow(QStringLiteral("Descrição da Caixa"), edtDescricao);
    raiz->addLayout(form);
    raiz->addWidget(new QLabel(QStringLiteral("Arquivos Digitais"), this));
    lsvArquivos = ui::NovaListaDeLinhas(this, {QStringLiteral("Arquivo")}, {480});
    lsvArquivos->setObjectName(QStringLiteral("lsvArquivos"));
    raiz->addWidget(lsvArquivos, 1);
    auto *linha = new QHBoxLayout;
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    linha->addWidget(btnAdicionar);
    linha->addStretch();
    linha->addWidget(btnOK);
    linha->addWidget(btnCancelar);
    raiz->addLayout(linha);
    // Held in a replaceable function. Cancelling the file dialog returns an empty string, which
    // the Adicionar handler ignores.
    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Todos os arquivos (*.*)"));
    };
    // activated is emitted only when the user picks an item, so filling the combo from code runs
    // no box query.
    connect(cbbFilial, &QComboBox::activated, this, [this] { MontaCaixas(); });
    // This one uses currentIndexChanged, so the description also follows changes made by code.
    // Index 0 is the prompt and has no description, hence the test for an index above 0.
    connect(cbbCaixa, &QComboBox::currentIndexChanged, this, [this] {
        edtDescricao->setText(cbbCaixa->currentIndex() > 0 ? cbbCaixa->currentData(Qt::UserRole + 1).toString() : QString());
    });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] {
        const QString f = EscolheArquivo ? EscolheArquivo() : QString();
        if (!f.isEmpty())
            (new QTreeWidgetItem(lsvArquivos))->setText(0, f);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Covers the prompt at index 0 and a combo without a selection at -1. Both checks return
        // before Fecha, so the dialog stays open with the field to correct in focus.
        if (cbbCaixa->currentIndex() <= 0) {
            Local->MSG_OK(QStringLiteral("Selecione uma caixa."));
            cbbCaixa->setFocus();
            return;
        }
        if (lsvArquivos->topLevelItemCount() == 0) {
            Local->MSG_OK(QStringLiteral("É necessário anexar o(s) arquivo(s) digital(is) do documento"));
            lsvArquivos->setFocus();
            return;
        }
        // Stored before closing because ArquivaDocumento reads idCaixa after exec() returns.
        idCaixa = cbbCaixa->currentData().toInt();
        Fecha(1);
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

TfrmEditaArquivoDocumento::~TfrmEditaArquivoDocumento() = default;

// Offers only branches that have an archive and that segVisibilidadeFilial makes visible to the
// logged user.
void TfrmEditaArquivoDocumento::FormShow()
{
    TfrmSimples::FormShow();
    // one item per archive: a branch with two archives is listed twice
    ui::MontaCbbNaChave(cbbFilial, QStringLiteral("select F.idFilial, F.nmFilial from arqArquivo A"
                                                  " join tbgFilial F on F.idFilial = A.idFilial"
                                                  " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usu"
                                                  " order by F.nmFilial, A.cdArquivo"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("-- SELECIONE UMA FILIAL --"), 0,
                        {{QStringLiteral("usu"), Local->idUsuario}});
    // Filling the branch combo does not emit activated, so the box combo has to be set up
    // explicitly.
    MontaCaixas();
}

void TfrmEditaArquivoDocumento::MontaCaixas()
{
    cbbCaixa->clear();
    // The prompt must stay the first item: the OK check and the description handler both treat an
    // index above 0 as a real box.
    cbbCaixa->addItem(QStringLiteral("-- SELECIONE UMA CAIXA --"), 0);
    db::Query q(db::mainConnection());
    q.setSQL(QStringLiteral("select C.idCaixa, trim(C.cdCaixa), coalesce(C.dsCaixa, '') from arqCaixa C"
                            " join arqArquivo A on A.idArquivo = C.idArquivo where A.idFilial = :f order by C.cdCaixa"));
    // Boxes are filtered by branch and not by archive, so a branch listed twice gives the boxes of
    // all its archives whichever of its items is picked.
    q.bind(QStringLiteral("f"), ui::CbbChave(cbbFilial));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        cbbCaixa->addItem(q.field(1).asString(), q.field(0).asInteger());
        // The box key already occupies Qt::UserRole, which addItem uses for its data, so the
        // description goes in the next role.
        cbbCaixa->setItemData(cbbCaixa->count() - 1, q.field(2).asString(), Qt::UserRole + 1);
    }
    cbbCaixa->setCurrentIndex(0);
    edtDescricao->clear();
}

QStringList TfrmEditaArquivoDocumento::Arquivos() const
{
    QStringList l;
    for (int i = 0; i < lsvArquivos->topLevelItemCount(); ++i)
        l << lsvArquivos->topLevelItem(i)->text(0);
    return l;
}

// Returns true only when the document was filed. Cancelling and failing both return false, and a
// failure has already been shown to the user by then, so callers need no message of their own.
// antesDeMostrar lets a caller prepare the dialog before it opens.
bool ArquivaDocumento(QWidget *origem, int idContrato, int idSolicitacaoCPD,
                      const std::function<void(TfrmEditaArquivoDocumento &)> &antesDeMostrar)
{
    TfrmEditaArquivoDocumento dlg(origem);
    Centraliza(&dlg, origem);
    if (antesDeMostrar)
        antesDeMostrar(dlg);
    if (dlg.exec() != 1)
        return false;
    // Override cursors are stacked, so each way out must restore exactly once. Both do so before
    // their message, which would otherwise appear under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The TArquivamento object is built inside the try as well, so a failure to set up the
        // storage is reported like a failed filing.
        arquivo::TArquivamento(Local->Armazenamento()).ArquivaDocumento(idContrato, idSolicitacaoCPD, dlg.idCaixa, dlg.Arquivos());
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        Local->MSG_OK(QStringLiteral("ERRO: ") + TextoDaFalhaDoArquivamento(e), true);
        return false;
    }
    QApplication::restoreOverrideCursor();
    Local->MSG_OK(QStringLiteral("Operação concluída!"));
    return true;
}

// ---------------------------------------------------------------- box view
TfrmVisualizaCaixa::TfrmVisualizaCaixa(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmVisualizaCaixa"), QStringLiteral("Visualizar Caixa"), QSize(1100, 560));
    // The same tag as btnVer, the button in the management window that opens this view.
    SetTag(this, 102030522);
    auto *form = new QFormLayout;
    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblDescricao = new QLabel(this);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    lblDescricao->setWordWrap(true);
    lblQtArquivos = new QLabel(QStringLiteral("Qt. arquivos digitais:  "), this);
    lblQtArquivos->setObjectName(QStringLiteral("lblQtArquivos"));
    lblQtContratos = new QLabel(QStringLiteral("Qt. contratos na caixa:  "), this);
    lblQtContratos->setObjectName(QStringLiteral("lblQtContratos"));
    form->addRow(QStringLiteral("Cód. da Caixa:"), lblCodigo);
    form->addRow(QStringLiteral("Descrição:"), lblDescricao);
    raiz->addLayout(form);
    raiz->addWidget(lblQtArquivos);
    raiz->addWidget(lblQtContratos);
    raiz->addWidget(LegendaDosEstados(this));
    // MontaLista writes these columns by index, so titles, widths and setText calls must change
    // together. The first column has no title because it holds only the state icon.
    lsv = ui::NovaListaDeLinhas(this, {QString(), QStringLiteral("Tipo de Documento"), QStringLiteral("Contrato"), QStringLiteral("Associado"),
                                       QStringLiteral("Aquivado"), QStringLiteral("Arq. Digitais"), QStringLiteral("Auditado"),
                                       QStringLiteral("Aprovado"), QStringLiteral("Filial"), QStringLiteral("Regional")},
                                {24, 160, 70, 180, 150, 70, 150, 60, 120, 120});
    lsv->setObjectName(QStringLiteral("lsv"));
    raiz->addWidget(lsv, 1);
    auto *linha = new QHBoxLayout;
    btnAuditar = new QPushButton(QStringLiteral("Auditar"), this);
    btnAuditar->setObjectName(QStringLiteral("btnAuditar"));
    btnVerArquivos = new QPushButton(QStringLiteral("Ver Arquivos Digitais"), this);
    btnVerArquivos->setObjectName(QStringLiteral("btnVerArquivos"));
    btnIncluirContrato = new QPushButton(QStringLiteral("Incluir Contrato"), this);
    btnIncluirContrato->setObjectName(QStringLiteral("btnIncluirContrato"));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir relatório"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    SetTag(btnAuditar, 102030531);
    SetTag(btnVerArquivos, 102030525);
    SetTag(btnIncluirContrato, 102030529);
    SetTag(btnImprimir, 102030532);
    for (QPushButton *b : {btnAuditar, btnVerArquivos, btnIncluirContrato, btnImprimir})
        linha->addWidget(b);
    linha->addStretch();
    raiz->addLayout(linha);
    FechaComEsc = true;
    // Opens the file with whatever program the system associates with it; kept in a function so it
    // can be replaced.
    AbrePlanilha = [](const QString &arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };
    connect(btnAuditar, &QPushButton::clicked, this, [this] { Auditar(); });
    connect(btnVerArquivos, &QPushButton::clicked, this, [this] { VerArquivos(); });
    connect(btnIncluirContrato, &QPushButton::clicked, this, [this] { IncluirContrato(); });
    // Imprimir throws when the spreadsheet cannot be made, and an exception must not escape into
    // Qt's event loop, so the call goes through ExecutaAcao.
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Imprimir(); }); });
}

void TfrmVisualizaCaixa::FormShow()
{
    TfrmSimples::FormShow();
    Local->DesabilitaOperacoes(this);
    try {
        arquivo::TArquivamento(Local->Armazenamento()).GaranteBucket();
    } catch (const std::exception &) {
        // the scans' storage is not reachable: the list is shown all the same
    }
    MontaLista();
}

void TfrmVisualizaCaixa::MontaLista()
{
    // Fills Documentos and, through the last argument, Cabecalho in one call. The rows store
    // positions in Documentos, so the list must be rebuilt whenever it is replaced, as happens
    // below.
    Documentos = arquivo::DocumentosDaCaixa(idCaixa, Local->idUsuario, Cabecalho);
    lblCodigo->setText(Cabecalho.cdCaixa);
    lblDescricao->setText(Cabecalho.dsCaixa);
    // For a box without documents the totals are left blank and the header's numbers are not used.
    lblQtArquivos->setText(QStringLiteral("Qt. arquivos digitais:  %1").arg(Documentos.isEmpty() ? QString() : QString::number(Cabecalho.qtTotalArqDigitais)));
    lblQtContratos->setText(QStringLiteral("Qt. contratos na caixa:  %1").arg(Documentos.isEmpty() ? QString() : QString::number(Cabecalho.qtContratosNaCaixa)));
    lsv->clear();
    for (int i = 0; i < Documentos.size(); ++i) {
        const arquivo::TDocArquivo &d = Documentos[i];
        auto *it = new QTreeWidgetItem(lsv);
        it->setIcon(0, IconeDoEstado(arquivo::EstadoDoDocumento(d)));
        // This is the position in Documentos, not a database key; Auditar and VerArquivos use it
        // to get back to the document.
        it->setData(0, Qt::UserRole, i);
        it->setText(1, d.nmTipoDocumento);
        it->setText(2, d.cdContrato);
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        it->setData(2, Qt::UserRole, d.idDocumentoArquivo);
        it->setText(4, arquivo::TextoArquivado(d));
        it->setText(5, QString::number(d.qtArqDigitais));
        it->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        it->setText(6, arquivo::TextoAuditado(d));
        it->setText(7, arquivo::TextoAprovado(d));
        it->setText(8, d.nmFilial + QLatin1Char(' '));
        it->setText(9, d.nmRegional + QLatin1Char(' '));
    }
}

void TfrmVisualizaCaixa::Auditar()
{
    QTreeWidgetItem *it = lsv->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione um documento para auditar."));
        return;
    }
    // Taken as a copy, so it does not depend on Documentos, which MontaLista replaces further
    // down. value() returns a default document instead of failing if the position is out of range.
    const arquivo::TDocArquivo d = Documentos.value(it->data(0, Qt::UserRole).toInt());
    // A positive auditor id marks an audit already made, so a document is not audited a second
    // time from this list.
    if (d.idUsuarioAuditou > 0) {
        Local->MSG_OK(QStringLiteral("Esse documento já foi auditado."));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja marcar este documento como auditado?")) != mrYes)
        return;
    // The last chance to give up is the question before this one: here any answer other than yes
    // records the document as rejected.
    const bool aprovado = Local->MSG_SIM_NAO(QStringLiteral("Marcar esse documento como aprovado?\nSIM = Aprovado.  NÃO = Reprovado")) == mrYes;
    // Becomes true only if AuditaDocumento returns without throwing, so a failure handled inside
    // ExecutaAcao is not followed by the success message.
    bool feito = false;
    ExecutaAcao([&] {
        arquivo::AuditaDocumento(d, aprovado);
        feito = true;
    });
    // Reloads after a failure too, so the list shows what the database now holds.
    MontaLista();
    if (feito)
        Local->MSG_OK(QStringLiteral("Operação concluída!"));
}

void TfrmVisualizaCaixa::VerArquivos()
{
    QTreeWidgetItem *it = lsv->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione um contrato."));
        return;
    }
    const arquivo::TDocArquivo d = Documentos.value(it->data(0, Qt::UserRole).toInt());
    // Without a positive idDocumentoArquivo the document was never filed, so there is no storage
    // folder to list.
    if (d.idDocumentoArquivo <= 0) {
        Local->MSG_OK(QStringLiteral("Este contrato não foi arquivado, portando não tem arquivos digitais!"));
        return;
    }
    ExecutaAcao([&] {
        arquivo::TArquivamento arq(Local->Armazenamento());
        TfrmVerArquivosNaNuvem v(this);
        // The viewer must know bucket, region, endpoint and folder before exec(), and they come
        // from the same TArquivamento that lists the files.
        v.BucketName = arq.LocalNaNuvem().Bucket;
        v.AWSRegion = arq.LocalNaNuvem().Regiao;
        v.AWSStorageEndpoint = arq.LocalNaNuvem().Endpoint;
        v.Pasta = arquivo::TArquivamento::Pasta(d.idDocumentoArquivo);
        for (const QString &chave : arq.ArquivosNaNuvem(d.idDocumentoArquivo)) {
            // Keeps what follows the last slash: for the key "12/contrato.pdf" lastIndexOf gives 2
            // and mid(3) gives "contrato.pdf". A key without a slash gives -1 + 1 = 0 and is kept
            // whole.
            const QString nome = chave.mid(chave.lastIndexOf(QLatin1Char('/')) + 1);
            v.Adiciona(nome, nome);
        }
        v.exec();
    });
}

void TfrmVisualizaCaixa::IncluirContrato()
{
    const contrato::ContratoEscolhido r = contrato::EscolheContrato(this);
    // An empty result means no contract was chosen, so nothing is filed.
    if (r.isEmpty())
        return;
    // No request id exists on this path, so 0 is passed. The list is reloaded only if the filing
    // succeeded.
    if (ArquivaDocumento(this, r.value(QStringLiteral("idContrato")).toInt(), 0))
        MontaLista();
}

void TfrmVisualizaCaixa::Imprimir()
{
    Local->MSG_Carregando(QStringLiteral("Gerando planilha do Excel... Aguarde."));
    // The destructor closes the loading message on each way out, including the throw below. Inside
    // this method the struct's name hides the dialog's own Fecha method.
    struct Fecha {
        ~Fecha() { Local->CarregandoFechar(); }
    } fecha;
    // Falls back to the system's temporary folder when none is configured. mkpath then creates
    // missing levels and does no harm if the folder exists.
    const QString pasta = Local->PastaTemporaria.isEmpty() ? QDir::tempPath() : Local->PastaTemporaria;
    QDir().mkpath(pasta);
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("Caixa %1.xlsx").arg(Cabecalho.cdCaixa));
    QString erro;
    // The error is thrown, not shown here, so the ExecutaAcao around the button's click deals with
    // it and the file is not opened.
    if (!arquivo::PlanilhaDaCaixa(Cabecalho, Documentos, arquivo, &erro))
        throw std::runtime_error(erro.toStdString());
    if (AbrePlanilha)
        AbrePlanilha(arquivo);
}

// ---------------------------------------------------------------- box management
TfrmGerenciamentoDeCaixas::TfrmGerenciamentoDeCaixas(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmGerenciamentoDeCaixas"), QStringLiteral("Gerenciamento de Caixas"), QSize(520, 200));
    AplicaMetadados(this);
    auto *form = new QFormLayout;
    // Must run before the connects below, which use the three combo pointers it sets.
    arquivo::ListasDaCaixa(this, form, {QStringLiteral("Regional"), QStringLiteral("Filial"), QStringLiteral("Código da Caixa")},
                           cbbRegional, cbbFilial, cbbCaixa);
    raiz->addLayout(form);
    btnVer = new QPushButton(QStringLiteral("Ver/Auditar Caixa"), this);
    btnVer->setObjectName(QStringLiteral("btnVer"));
    SetTag(btnVer, 102030522);
    raiz->addWidget(btnVer);
    FechaComEsc = true;
    // As in the archiving dialog, activated reacts only to the user, which leaves FormShow free to
    // fill the combos in its own order.
    connect(cbbRegional, &QComboBox::activated, this, [this] { MontaFiliais(); });
    connect(cbbFilial, &QComboBox::activated, this, [this] { MontaCaixas(); });
    connect(btnVer, &QPushButton::clicked, this, [this] {
        if (cbbCaixa->currentIndex() <= 0) {
            Local->MSG_OK(QStringLiteral("Selecione uma caixa"));
            cbbCaixa->setFocus();
            return;
        }
        btnVer->setText(QStringLiteral("Aguarde..."));
        TfrmVisualizaCaixa v(this);
        // Set before exec() because the view loads its list in FormShow.
        v.idCaixa = cbbCaixa->currentData().toInt();
        const QRect r = geometry();
        // The vertical formula is plain centring written another way: with this window at top 300
        // and 200 high and a view 560 high, 300 + 760 / 2 - 560 = 120, the same as 300 + (200 -
        // 560) / 2.
        v.move(r.left() + (r.width() - v.width()) / 2, r.top() + (r.height() + v.height()) / 2 - v.height());
        // The caption is put back before exec(), which blocks until the view closes; otherwise the
        // button would read "Aguarde..." all that time.
        btnVer->setText(QStringLiteral("Ver/Auditar Caixa"));
        v.exec();
    });
}

void TfrmGerenciamentoDeCaixas::FormShow()
{
    TfrmSimples::FormShow();
    // The order matters: MontaFiliais reads the key of the region combo and MontaCaixas that of
    // the branch combo, so each must be filled before the next call.
    arquivo::MontaRegionaisAtivas(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    MontaFiliais();
    MontaCaixas();
}

void TfrmGerenciamentoDeCaixas::MontaFiliais()
{
    // A region key of 0 switches the filter off and lists the branches of all regions, still
    // limited to those visible to the logged user. The parameter r appears twice in the text but
    // is given once.
    ui::MontaCbbNaChave(cbbFilial, QStringLiteral("select F.idFilial, F.nmFilial from tbgFilial F"
                                                  " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usu"
                                                  " where (:r = 0 or F.idRegional = :r) order by F.nmFilial"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                        QStringLiteral("-- TODAS AS FILIAIS DA REGIONAL SELECIONADA --"), 0,
                        {{QStringLiteral("usu"), Local->idUsuario}, {QStringLiteral("r"), ui::CbbChave(cbbRegional)}});
}

void TfrmGerenciamentoDeCaixas::MontaCaixas()
{
    cbbCaixa->clear();
    // Keeps index 0 for the prompt, which the btnVer handler relies on when it refuses an index of
    // 0 or less.
    cbbCaixa->addItem(QStringLiteral("-- SELECIONE UMA CAIXA --"), 0);
    db::Query q(db::mainConnection());
    q.setSQL(QStringLiteral("select C.idCaixa, trim(C.cdCaixa) from arqCaixa C join arqArquivo A on A.idArquivo = C.idArquivo"
                            " where A.idFilial = :f order by C.cdCaixa"));
    q.bind(QStringLiteral("f"), ui::CbbChave(cbbFilial));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbCaixa->addItem(q.field(1).asString(), q.field(0).asInteger());
    cbbCaixa->setCurrentIndex(0);
}
