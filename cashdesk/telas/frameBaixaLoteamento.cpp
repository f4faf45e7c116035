/*
 * Shows a land-lot contract with its open and paid instalments, lets the cashier tick rows and
 * change their charges, and settles the ticked ones. ExibeInformacoes loads the data into the
 * lists; from then on the texts of the open list are the working data, which RecalculaValores adds
 * up for the host and ParcelasMarcadas parses for the settlement. The settlement object m_processo
 * outlives a failed run, so that the next attempt continues it, and m_idProcesso ties it to one
 * contract. It is dropped on success, when the screen is cleared or when another contract is
 * shown.
 */
#include "cashdesk/telas/frameBaixaLoteamento.h"

#include "cashdesk/telas/frameBaixaExterna.h"
#include "cashdesk/telas/frmBaixaDocumentoLoteamento.h"
#include "cashdesk/telas/frmEditarMultaJuros.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/PecasDialogo.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace cashdesk {

namespace frameLoteamento {

QString Numero(const QVariant &v) { return util::Dinheiro::deVariant(v).formatado(); }

const QString kCor = QStringLiteral("color: rgb(139, 125, 96); background: white;");

} // namespace frameLoteamento

TframeBaixaLoteamento::TframeBaixaLoteamento(QWidget *parent)
    : TframeBaixaExternaPAI("frameBaixaLoteamento", QStringLiteral("Fatura - Contrato Loteamento Pradelva"), parent)
{
    TipoEmNegrito(frameLoteamento::kCor);
    // A style sheet on the frame reaches its descendant labels too, including those created
    // further down, so the later rows need no styling of their own.
    setStyleSheet(QStringLiteral("QLabel { %1 }").arg(frameLoteamento::kCor));

    CabecalhoDoContrato(lblCdContrato, lblDtContrato, lblNmCliente, lblCdCPF, lblCdRG);

    // Rows are appended in call order, so this sequence of statements is the layout of the details
    // page.
    Detalhes->addRow(new QLabel(QStringLiteral("Pessoa Física"), tbsDetalhes));
    lblNmAgencia = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Agência:"), "lblNmAgencia");
    DetalhesDaPessoa(lblDtAdesao, lblCdCPF2, "lblCdCPF2", lblCdRG2, "lblCdRG2", lblCdTelefones, lblDtNascimento);
    Detalhes->addRow(new QLabel(QStringLiteral("Residência"), tbsDetalhes));
    lblEndereco = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Endereço:"), "lblEndereco");

    // Column 0 is the reference, so a SubItem sits at its value plus one: siMulta is 3 and its
    // column is 4. The ninth, blank caption belongs to siEncargos, column 8, hidden below. A
    // change to the enum must be matched here.
    lsvFaturasAbertas->setHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
                                        QStringLiteral("Parcela"), QStringLiteral("Multa"), QStringLiteral("Juros"),
                                        QStringLiteral("IGPM"), QStringLiteral("Despesas"), QString()});
    lsvFaturasAbertas->setColumnHidden(siEncargos + 1, true);
    lsvFaturasAbertas->header()->setSectionsClickable(false);

    auto *dica = new QLabel(QStringLiteral("Clique com o botão direito sobre a Parcela, Caso queira Remover os Juros e/ou Multa"), this);
    layout()->addWidget(dica);

    popOpcoesLoteamento = new QMenu(this);
    popOpcoesLoteamento->setObjectName(QStringLiteral("popOpcoesLoteamento"));
    actEditarMultaJuros = popOpcoesLoteamento->addAction(QStringLiteral("Editar Multa / Juros"));
    popOpcoesLoteamento->addSeparator();
    actRemoverMulta = popOpcoesLoteamento->addAction(QStringLiteral("Remover Multa"));
    actRemoverJuros = popOpcoesLoteamento->addAction(QStringLiteral("Remover Juros"));
    actRemoverIGPM = popOpcoesLoteamento->addAction(QStringLiteral("Remover IGPM"));
    actRemoverDespesas = popOpcoesLoteamento->addAction(QStringLiteral("Remover Despesas"));
    popOpcoesLoteamento->addSeparator();
    actRemoverTudo = popOpcoesLoteamento->addAction(QStringLiteral("Remover Tudo"));
    // Editing works on the current row, while the five removals work on the ticked rows, whichever
    // row was right-clicked. "Remover Tudo" is the same call with the four charges together.
    connect(actEditarMultaJuros, &QAction::triggered, this, [this] { EditarMultaJuros(); });
    connect(actRemoverMulta, &QAction::triggered, this, [this] { RemoveEncargos({siMulta}); });
    connect(actRemoverJuros, &QAction::triggered, this, [this] { RemoveEncargos({siJuros}); });
    connect(actRemoverIGPM, &QAction::triggered, this, [this] { RemoveEncargos({siIGPM}); });
    connect(actRemoverDespesas, &QAction::triggered, this, [this] { RemoveEncargos({siDespesas}); });
    connect(actRemoverTudo, &QAction::triggered, this, [this] { RemoveEncargos({siMulta, siJuros, siIGPM, siDespesas}); });
    lsvFaturasAbertas->setContextMenuPolicy(Qt::CustomContextMenu);
    // For an item view the signalled point is relative to the viewport; mapping it from the widget
    // itself would shift the menu by the height of the header.
    connect(lsvFaturasAbertas, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        popOpcoesLoteamento->popup(lsvFaturasAbertas->viewport()->mapToGlobal(p));
    });
}

TframeBaixaLoteamento::~TframeBaixaLoteamento() = default;

void TframeBaixaLoteamento::LimpaTela()
{
    IDPrincipal = 0;
    m_nmCliente.clear();
    // Dropping the process ends an interrupted settlement for good: the next one builds a new
    // object and, if documents are to be registered, asks for them again.
    m_processo.reset();
    m_idProcesso = 0;
    for (QLabel *l : {lblCdContrato, lblDtContrato, lblNmCliente, lblCdCPF, lblCdRG})
        l->clear();
    TframeBaixaExternaPAI::LimpaTela();
}

void TframeBaixaLoteamento::MontaDadosPrincipais(int ID)
{
    qryPrincipal->close();
    qryPrincipal->setSQL(SqlDadosLoteamento());
    qryPrincipal->bind(QStringLiteral("contrato"), ID);
    qryPrincipal->open();
    auto campo = [&](const char *n) { return qryPrincipal->fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
    lblCdContrato->setText(campo("idContrato"));
    const QDateTime cad = qryPrincipal->fieldByName(QStringLiteral("dtCadastro")).asDateTime();
    lblDtContrato->setText(cad.isValid() ? cad.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblDtAdesao->setText(lblDtContrato->text());
    lblCdCPF->setText(CpfComMascara(campo("cdCPF")));
    lblCdCPF2->setText(lblCdCPF->text());
    // Kept apart from the label because Autenticar prints it on the receipt.
    m_nmCliente = campo("nmCliente");
    lblNmCliente->setText(m_nmCliente);
    lblCdRG->setText(campo("cdRG"));
    lblCdRG2->setText(lblCdRG->text());
    lblNmAgencia->setText(QStringLiteral("Loteamento Pradelva"));
    lblCdTelefones->setText(campo("cdCelularF"));
    lblEndereco->setText(campo("dsLogradouro") + QLatin1Char(' ') + campo("nnResidencia"));
    const QDate nasc = qryPrincipal->fieldByName(QStringLiteral("dtNascimento")).asDate();
    lblDtNascimento->setText(nasc.isValid() ? nasc.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void TframeBaixaLoteamento::MontaFaturasAbertas(int ID)
{
    qryFaturasAbertas->close();
    qryFaturasAbertas->setSQL(SqlParcelasAbertasLoteamento());
    qryFaturasAbertas->bind(QStringLiteral("contrato"), ID);
    // Two parameters go into this query, the contract and the current moment, the latter from
    // Local->DataServidor() rather than from the machine's own clock.
    qryFaturasAbertas->bind(QStringLiteral("agora"), Local->DataServidor());
    qryFaturasAbertas->open();
    PreencheAbertas([this](QTreeWidgetItem *item) {
    item->setText(siValor + 1, frameLoteamento::Numero(qryFaturasAbertas->value(QStringLiteral("vlFatura"))));
    item->setText(siVencimento + 1,
                  qryFaturasAbertas->fieldByName(QStringLiteral("dtVencimento")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    item->setText(siParcela + 1, qryFaturasAbertas->fieldByName(QStringLiteral("cdParcela")).asString());
    // The charges are kept as amounts long enough to be added before formatting. With 2,00 of
    // fine, 1,50 of interest, no IGPM and 3,00 of expenses, the hidden column gets 6,50; the
    // instalment's own value is not part of it.
    const util::Dinheiro multa = util::Dinheiro::deVariant(qryFaturasAbertas->value(QStringLiteral("vlMultaAtraso")));
    const util::Dinheiro juros = util::Dinheiro::deVariant(qryFaturasAbertas->value(QStringLiteral("vlJuros")));
    const util::Dinheiro igpm = util::Dinheiro::deVariant(qryFaturasAbertas->value(QStringLiteral("vlIGPM")));
    const util::Dinheiro despesas = util::Dinheiro::deVariant(qryFaturasAbertas->value(QStringLiteral("vlDespesas")));
    item->setText(siMulta + 1, multa.formatado());
    item->setText(siJuros + 1, juros.formatado());
    item->setText(siIGPM + 1, igpm.formatado());
    item->setText(siDespesas + 1, despesas.formatado());
    item->setText(siEncargos + 1, (multa + juros + igpm + despesas).formatado());
    });
}

void TframeBaixaLoteamento::MontaFaturasPagas(int ID)
{
    // Cleared once, outside the lambda, because two passes may append to the same list.
    lsvFaturasPagas->clear();
    // Runs the paid query for one value of `entrada` and appends its rows. The query object is
    // shared between the passes, so it is closed before its SQL is replaced.
    auto carrega = [&](int entrada) {
        qryFaturasPagas->close();
        qryFaturasPagas->setSQL(SqlParcelasPagasLoteamento(entrada));
        qryFaturasPagas->bind(QStringLiteral("contrato"), ID);
        qryFaturasPagas->open();
        for (qryFaturasPagas->first(); !qryFaturasPagas->eof(); qryFaturasPagas->next()) {
            QTreeWidgetItem *item = NovaLinhaPaga();
            item->setText(1, frameLoteamento::Numero(qryFaturasPagas->value(QStringLiteral("vlFatura"))));
            const QDate venc = qryFaturasPagas->fieldByName(QStringLiteral("dtVencimento")).asDate();
            item->setText(2, venc.isValid() ? venc.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            item->setText(3, qryFaturasPagas->fieldByName(QStringLiteral("dtPago")).asDateTime().toString(QStringLiteral("dd/MM/yyyy")));
            item->setText(4, frameLoteamento::Numero(qryFaturasPagas->value(QStringLiteral("vlPago"))));
            item->setText(5, qryFaturasPagas->fieldByName(QStringLiteral("nmLogin")).asString().trimmed());
            item->setText(6, qryFaturasPagas->fieldByName(QStringLiteral("nmUsuario")).asString().trimmed());
        }
    };
    // Contracts up to 45 take a single pass with -1. Later ones take two, and since rows are
    // appended, the rows for 1 stand above the rows for 0: contract 46 calls carrega(1), then
    // carrega(0).
    if (ID <= 45) {
        carrega(-1);
    } else {
        carrega(1);
        carrega(0);
    }
}

void TframeBaixaLoteamento::ExibeInformacoes(int ID, const QString &, bool)
{
    IniciaExibicao(ID);
    // Showing the same contract again keeps an interrupted settlement alive; another contract must
    // not inherit its documents or its list of settled instalments.
    if (m_idProcesso != ID) {
        m_processo.reset();
        m_idProcesso = 0;
    }
    MontaDadosPrincipais(ID);
    MontaFaturasAbertas(ID);
    MontaFaturasPagas(ID);
    // Filling the list left the cursor past the last record, so it is put back on the first.
    qryFaturasAbertas->first();
}

void TframeBaixaLoteamento::RecalculaValores()
{
    if (!FormBaixa)
        return;
    // A ticked row with value 100,00, fine 2,00 and interest 1,50 adds 103,50. A text that cannot
    // be read counts as zero here, unlike in ParcelasMarcadas, which refuses it. With no row
    // ticked, the total is zero and the button is disabled.
    util::Dinheiro total;
    bool marcada = false;
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        marcada = true;
        // The hidden sum in siEncargos is left out, as it would count the four charges twice.
        for (int s : {int(siValor), int(siMulta), int(siJuros), int(siIGPM), int(siDespesas)})
            total += LeValor(item->text(s + 1)).value_or(util::Dinheiro());
    }
    FormBaixa->edtValor()->setValor(total.paraDouble());
    FormBaixa->btnBaixar()->setEnabled(marcada);
    FormBaixa->edtRecebido()->setFocus();
}

void TframeBaixaLoteamento::RemoveEncargos(const QList<int> &subItens)
{
    // Several cells change in each row; with signals blocked, the total is computed once, by the
    // call at the end.
    QSignalBlocker b(lsvFaturasAbertas);
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        util::Dinheiro encargos;
        // The loop visits the four charges even when only one is removed, since the kept ones make
        // up the new hidden sum. Removing the fine from 2,00 of fine and 1,50 of interest leaves
        // 1,50.
        for (int s : {int(siMulta), int(siJuros), int(siIGPM), int(siDespesas)}) {
            if (subItens.contains(s))
                item->setText(s + 1, QStringLiteral("0,00"));
            encargos += LeValor(item->text(s + 1)).value_or(util::Dinheiro());
        }
        item->setText(siEncargos + 1, encargos.formatado());
    }
    RecalculaValores();
}

void TframeBaixaLoteamento::EditarMultaJuros()
{
    // The helper is given the notice to show when there is no row to edit; a null result ends the
    // method before the dialog is built.
    QTreeWidgetItem *item = ItemAtualOuAviso(lsvFaturasAbertas, QStringLiteral("Selecione a Fatura que Dejesa Editar a Multa e/ou Juros"));
    if (!item) {
        lsvFaturasAbertas->setFocus();
        return;
    }
    // The dialog works with doubles, so the texts are converted on the way in and turned back into
    // amounts on the way out.
    auto valor = [&](int s) { return LeValor(item->text(s + 1)).value_or(util::Dinheiro()).paraDouble(); };
    TfrmEditarMultaJuros dlg(this);
    dlg.MostraIGPMEDespesas(true);
    dlg.vlMulta = valor(siMulta);
    dlg.vlJuros = valor(siJuros);
    dlg.vlIGPM = valor(siIGPM);
    dlg.vlDespesas = valor(siDespesas);
    // 1 is QDialog::Accepted; any other result leaves the row and the total untouched.
    if (dlg.exec() != 1)
        return;
    // Fixed two decimals, no thousands separator; the hidden sum of the charges stays as it was.
    auto texto = [](double v) { return util::Dinheiro::deDouble(v).paraSql().replace(QLatin1Char('.'), QLatin1Char(',')); };
    {
        // An edited 1234.5 is written as "1234,50". The four writes happen with signals blocked
        // and the total is refreshed once afterwards.
        QSignalBlocker b(lsvFaturasAbertas);
        item->setText(siMulta + 1, texto(dlg.edtMulta->Valor()));
        item->setText(siJuros + 1, texto(dlg.edtJuros->Valor()));
        item->setText(siIGPM + 1, texto(dlg.edtIGPM->Valor()));
        item->setText(siDespesas + 1, texto(dlg.edtDespesas->Valor()));
    }
    RecalculaValores();
}

QList<ParcelaLoteamento> TframeBaixaLoteamento::ParcelasMarcadas() const
{
    QList<ParcelaLoteamento> r;
    // Strict reading: the total may treat a bad text as zero, but a settlement must not, so it
    // throws with the text and the instalment's reference. One bad cell in a ticked row stops the
    // whole list from being returned.
    auto valor = [](const QTreeWidgetItem *item, int s) {
        const auto v = LeValor(item->text(s + 1));
        if (!v)
            throw std::runtime_error(QStringLiteral("O valor \"%1\" da parcela %2 não é um número válido.")
                                         .arg(item->text(s + 1), item->text(0)).toStdString());
        return *v;
    };
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        ParcelaLoteamento p;
        p.idFatura = item->data(0, Qt::UserRole).toInt();
        p.cdReferencia = item->text(0);
        // Parsed with the same pattern MontaFaturasAbertas wrote; if the two differ, the result is
        // an invalid QDate rather than an error.
        p.dtVencimento = QDate::fromString(item->text(siVencimento + 1), QStringLiteral("dd/MM/yyyy"));
        p.vlFatura = valor(item, siValor);
        p.vlMulta = valor(item, siMulta);
        p.vlJuros = valor(item, siJuros);
        p.vlIGPM = valor(item, siIGPM);
        p.vlDespesas = valor(item, siDespesas);
        r << p;
    }
    return r;
}

void TframeBaixaLoteamento::ProcessoDaTela(int QtdSel)
{
    // Settlement started from the screen carries no discount, and without a host form no documents
    // are registered.
    ProcessoDeBaixaLoteamento(QtdSel, util::Dinheiro(), FormBaixa && FormBaixa->chbRegistrarDocumentos()->isChecked());
}

void TframeBaixaLoteamento::ProcessoDeBaixaLoteamento(int QtdSel, util::Dinheiro Desconto, bool RegistraDocumento)
{
    Q_UNUSED(QtdSel);
    // With no host or no ticked row there is nothing to settle, and no document dialog is opened.
    if (!FormBaixa || QtdFaturasMarcadas() == 0)
        return;
    // A process left over from another contract cannot be continued with this one's instalments.
    if (m_processo && m_idProcesso != IDPrincipal)
        m_processo.reset();
    // Read before the dialog and before the process exists, so an invalid amount throws while
    // nothing has been started.
    const QList<ParcelaLoteamento> parcelas = ParcelasMarcadas();
    if (!m_processo) {
        QList<DocumentoLoteamento> docs;
        // The documents are asked before anything is written.
        if (RegistraDocumento) {
            auto &dialogo = TfrmBaixaDocumentoLoteamento::Fabrica();
            if (!dialogo(this, util::Dinheiro::deDouble(FormBaixa->edtValor()->Valor()), docs)) {
                Local->MSG_OK(QStringLiteral("Marcado como Incluir Documento Porém não foram informado os registros."));
                return;
            }
        }
        // Documents, registration flag and discount are fixed when the process is created. A retry
        // reuses the object, so the values passed to that later call have no effect and the
        // cashier is not asked for the documents twice.
        m_processo = std::make_unique<TProcessoDeBaixaLoteamento>(Local->Sessao(), *this, RegistraDocumento, docs, Desconto);
        m_idProcesso = IDPrincipal;
    }
    // Baixadas() keeps growing over the retries of one process. If it held 2 keys before this
    // attempt and holds 3 after it fails, mid(2) yields just the one settled now.
    const qsizetype antes = m_processo->Baixadas().size();
    try {
        m_processo->Baixa(parcelas);
    } catch (const std::exception &e) {
        const QList<int> baixadas = m_processo->Baixadas().mid(antes);
        // The keys still owed are collected before the reload, because the new rows come back
        // unticked and carry no memory of the selection.
        QSet<int> restantes;
        for (const ParcelaLoteamento &p : parcelas)
            if (!baixadas.contains(p.idFatura))
                restantes.insert(p.idFatura);
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        // The settled ones leave the list; the others stay ticked for the next "&Baixar" of the same run.
        MontaFaturasAbertas(IDPrincipal);
        {
            QSignalBlocker b(lsvFaturasAbertas);
            for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
                // Rows are matched by the key in column 0, not by position, since the settled ones
                // are gone and the others have moved up.
                item->setCheckState(0, restantes.contains(item->data(0, Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
            }
        }
        // The ticks were restored with signals blocked, so the host's total and button have to be
        // refreshed explicitly.
        RecalculaValores();
        return;
    }
    // Reached only when the whole selection was settled. The process goes first, so the next
    // settlement starts with its own documents.
    m_processo.reset();
    m_idProcesso = 0;
    FormBaixa->LimpaTela();
}

void TframeBaixaLoteamento::Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia,
                                       const QDate &dtVencimento, const QDateTime &DataPgto)
{
    // The braces hold the fields of the authentication line in order: contract, reference, amount,
    // date and time. The two texts after them are for the receipt, and the final true marks the
    // record as land-lot, which is false by default.
    AutenticaParcela(idFatura, vlFatura, cdReferencia, dtVencimento, DataPgto,
                     {QString::number(IDPrincipal), CampoReferencia(cdReferencia), CampoValor(vlFatura), CampoDataHora(DataPgto)},
                     QStringLiteral("do Contrato: ") + QString::number(IDPrincipal), m_nmCliente, true);
}

} // namespace cashdesk
