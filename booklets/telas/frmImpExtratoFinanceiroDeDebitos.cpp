/*
 * Shows a contract's statement of debts for a range of months. Opening the window clears the
 * labels and goes straight to the contract picker; the id chosen there is kept in idContrato,
 * which both the header labels and the report filter use. Visualizar turns the two typed months
 * and two system parameters into a FiltroExtrato, lets MontaQryExtrato write the query and hands
 * the opened result to the report template. The picker and the viewer can be replaced through
 * static functions shared by all instances.
 */
#include "booklets/telas/frmImpExtratoFinanceiroDeDebitos.h"

#include "booklets/arquivos/RelatoriosDeCarne.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/ServicosPrograma.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/PecasDialogo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpExtratoFinanceiroDeDebitos);

// Returns a reference to a function-local static, so assigning to the result installs a picker for
// every instance of the window. It starts empty, and OutroContrato then falls back to
// EscolheContrato.
std::function<int(QWidget *)> &TfrmImpExtratoFinanceiroDeDebitos::Escolhedor()
{
    static std::function<int(QWidget *)> f;
    return f;
}

std::function<void(report::Report &)> &TfrmImpExtratoFinanceiroDeDebitos::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpExtratoFinanceiroDeDebitos::TfrmImpExtratoFinanceiroDeDebitos(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmImpExtratoFinanceiroDeDebitos"),
                            QStringLiteral("Extrato Financeiro de Débitos"), QSize(520, 200));
    AplicaMetadados(this);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Contrato:"), this), 0, 0);
    lblCdContrato = Nomeado<QLabel>(this, "lblCdContrato");
    g->addWidget(lblCdContrato, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Titular:"), this), 1, 0);
    lblNmTitular = Nomeado<QLabel>(this, "lblNmTitular");
    g->addWidget(lblNmTitular, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Competência de"), this), 2, 0);
    EdtCompetenciaIni = Nomeado<QLineEdit>(this, "EdtCompetenciaIni");
    // With this mask text() drops the blanks but keeps the separator, so an untouched field
    // reaches MesDigitado as a lone slash and not as an empty string.
    EdtCompetenciaIni->setInputMask(QStringLiteral("99/9999;_"));
    g->addWidget(EdtCompetenciaIni, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Até"), this), 2, 2);
    EdtCompetenciaFim = Nomeado<QLineEdit>(this, "EdtCompetenciaFim");
    EdtCompetenciaFim->setInputMask(QStringLiteral("99/9999;_"));
    g->addWidget(EdtCompetenciaFim, 2, 3);
    v->addLayout(g);
    auto *h = new QHBoxLayout;
    h->addStretch();
    btnVisualizar = Nomeado<QPushButton>(this, "btnVisualizar", QStringLiteral("Visualizar"));
    btnOutroContrato = Nomeado<QPushButton>(this, "btnOutroContrato", QStringLiteral("Outro Contrato"));
    for (QPushButton *b : {btnVisualizar, btnOutroContrato}) {
        // Keeps Enter in one of the month fields from pressing a button by itself.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Visualizar(); }); });
    connect(btnOutroContrato, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { OutroContrato(); }); });
}

void TfrmImpExtratoFinanceiroDeDebitos::FormShow()
{
    TfrmSimples::FormShow();
    lblCdContrato->clear();
    lblNmTitular->clear();
    OutroContrato();
}

void TfrmImpExtratoFinanceiroDeDebitos::OutroContrato()
{
    const int escolhido = Escolhedor()
                              ? Escolhedor()(this)
                              : contrato::EscolheContrato(this).value(QStringLiteral("idContrato")).toInt();
    // Zero covers a cancelled picker, since a missing idContrato value also converts to 0. Leaving
    // here keeps the previous contract and its labels, so id and labels change together.
    if (escolhido <= 0)
        return;
    idContrato = escolhido;
    MontaContrato();
    EdtCompetenciaIni->setFocus();
}

// Fills the labels from idContrato, which must be set first. The join is an inner one: a contract
// without a matching person gives no row, and both labels are then blank.
void TfrmImpExtratoFinanceiroDeDebitos::MontaContrato()
{
    db::Query q;
    q.setSQL(QStringLiteral("select C.cdContrato, P.nmPessoa as nmTitular from cntContrato C"
                            " join vwPessoa P on P.idPessoa = C.idPessoa where C.idContrato = :id"));
    q.bind(QStringLiteral("id"), idContrato);
    q.open();
    lblCdContrato->setText(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("cdContrato")).asString());
    lblNmTitular->setText(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("nmTitular")).asString().trimmed());
}

void TfrmImpExtratoFinanceiroDeDebitos::Visualizar()
{
    booklets::FiltroExtrato f;
    // The flag is tested after each call, so the start month is reported before the end month is
    // even read, and the focus goes to the field that failed.
    bool ok = true;
    f.inicio = booklets::MesDigitado(EdtCompetenciaIni->text(), ok);
    if (!ok) {
        Local->MSG_OK(QStringLiteral("A competência inicial digitada é inválida!"), true);
        EdtCompetenciaIni->setFocus();
        return;
    }
    f.fim = booklets::MesDigitado(EdtCompetenciaFim->text(), ok);
    if (!ok) {
        Local->MSG_OK(QStringLiteral("A competência final digitada é inválida!"), true);
        EdtCompetenciaFim->setFocus();
        return;
    }
    f.idContrato = idContrato;
    f.cdCnpj = Local->VolteParametro(QString::fromUtf8(booklets::kParametroCnpjExtrato), QStringLiteral("vlTexto"))
                   .toString()
                   .trimmed();
    f.nmFantasia = Local->VolteParametro(QString::fromUtf8(booklets::kParametroNomeExtrato), QStringLiteral("vlTexto"))
                       .toString()
                       .trimmed();
    Local->MSG_Carregando(QStringLiteral("Gerando relatório...\nAguarde..."));
    // The destructor closes the wait message on every way out from here: the early return when the
    // template does not load, an exception while the query is built or opened, and the normal end.
    struct Fecha {
        ~Fecha() { Local->CarregandoFechar(); }
    } fecha;
    db::Query QRY;
    booklets::MontaQryExtrato(QRY, f);
    // Saved before the query is opened, so the SQL is available for diagnosis even when open()
    // fails.
    SalvaDiagnosticoSQL(QRY, QStringLiteral("Extrato Financeiro de Débitos - MontaQry.SQL"));
    QRY.open();
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("ExtratoFinanceiroDeDebitos"), r))
        return;
    r.setDataset(QStringLiteral("frxDBDataset1"), &QRY);
    // An installed viewer replaces the preview entirely. Both use the report while QRY is still
    // alive, which the report needs because it holds a pointer to it.
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}
