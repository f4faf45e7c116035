/*
 * Lists phone updates made in a period, narrowed by places and users. Opening the screen presets
 * the current month and fills the lists from the top down, since each place list is queried with
 * the checks of those above it. The hour box swaps the input mask of both date fields and also
 * decides how their text is parsed, so mask and parser must change together. The button validates
 * the two moments, collects the checked keys into a filter, and opens the query and the preview.
 */
#include "aftersales/telas/frmImpAtualizacaoFones.h"

#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpAtualizacaoFones);

namespace {

// Each 9 takes one digit and the part after the semicolon is the character shown in unfilled
// places. QLineEdit leaves those out of text(), so an untouched date reads "//".
const QString kMascaraData = QStringLiteral("99/99/9999;_");
const QString kMascaraHora = QStringLiteral("99/99/9999 99:99;_");

// The moment typed: a date, or a date and time when filtering by hour.
bool LeMomento(QLineEdit *edt, bool porHora, const QString &mensagem, QDateTime &momento)
{
    const QString texto = edt->text().trimmed();
    // The format must match the mask in use. With the hour box checked, "05/03/2024 13:45" is read
    // to the minute, while "05/03/2024 :", with the hour not typed, gives an invalid moment and is
    // refused. Without it, "05/03/2024" becomes that day at 00:00.
    momento = porHora ? QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy HH:mm"))
                      : QDateTime(QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    if (util::ValidaData(texto, true) && momento.isValid())
        return true;
    Local->MSG_OK(mensagem, true);
    edt->setFocus();
    return false;
}

} // namespace

TfrmImpAtualizacaoFones::TfrmImpAtualizacaoFones(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Relatório de Atualizações"), parent)
{
    const QString marca = QStringLiteral("Marcar / Desmarcar Todos");
    clbRegional = NovaCheckList("clbRegional", QStringLiteral("Regional:"), "chkRegional", &chkRegional, marca);
    clbFilialAdm = NovaCheckList("clbFilialAdm", QStringLiteral("Filial Administrativa:"), "chkFilialAdm", &chkFilialAdm, marca);
    clbFilial = NovaCheckList("clbFilial", QStringLiteral("Filial:"), "chkFilial", &chkFilial, marca);
    clbUsuario = NovaCheckList("clbUsuario", QStringLiteral("Usuário:"), "chkUsuario", &chkUsuario, marca);
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Atualizados de:"), QStringLiteral("99/99/9999"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Até:"), QStringLiteral("99/99/9999"));
    EdtDtIni->setMaximumWidth(130);
    EdtDtFim->setMaximumWidth(130);
    chkFiltrarHora = new QCheckBox(QStringLiteral("Filtrar por hora"), this);
    chkFiltrarHora->setObjectName(QStringLiteral("chkFiltrarHora"));
    filtros->addRow(QString(), chkFiltrarHora);
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });

    // Listens to toggled, not clicked, so the masks follow the box even when code changes its
    // state.
    connect(chkFiltrarHora, &QCheckBox::toggled, this, [this] { MascaraDasDatas(); });
    // The refills are passed as callbacks because they read the checks at the moment they run, not
    // when the screen is built.
    LigaCascataDeLugares(clbRegional, clbFilialAdm, [this] { MontaFilialAdm(); }, [this] { MontaFilial(); },
                         {{chkRegional, clbRegional, 2}, {chkFilialAdm, clbFilialAdm, 1}, {chkFilial, clbFilial, 0},
                          {chkUsuario, clbUsuario, 0}});
}

void TfrmImpAtualizacaoFones::FormShow()
{
    TfrmImpContratoPai::FormShow();
    const QDate hoje = DataGuardada();
    // The period is the whole month of the stored date: for 15/02/2024 it starts on 01/02/2024,
    // and one month more less one day gives 29/02/2024, so month lengths and leap years need no
    // table.
    const QDate inicio(hoje.year(), hoje.month(), 1);
    EdtDtIni->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    EdtDtFim->setText(inicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    PreencheClb(clbRegional, aftersales::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
                {{QStringLiteral("usu"), Local->idUsuario}});
    // Runs after the regional list is filled and before MontaFilial, which reads the checks of
    // both lists above it.
    MontaFilialAdm();
    MontaFilial();
    // Active users only: an inactive user's updates are listed when no user is checked.
    PreencheClb(clbUsuario,
                QStringLiteral("select U.idUsuario, U.nmLogin || ' - ' || trim(U.nmUsuario) as Usuario"
                               "  from vwUsuario U join segUsuario S on S.idPessoa = U.idUsuario"
                               " where S.dtInativo is null order by U.nmLogin"),
                QStringLiteral("idUsuario"), QStringLiteral("Usuario"));
}

void TfrmImpAtualizacaoFones::MontaFilialAdm()
{
    PreencheClb(clbFilialAdm, aftersales::SqlFiliaisAdmVisiveis(false), QStringLiteral("idFilialAdministrativa"),
                QStringLiteral("nmFilialAdministrativa"),
                {{QStringLiteral("usu"), Local->idUsuario},
                 {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))}});
}

void TfrmImpAtualizacaoFones::MontaFilial()
{
    // Narrowed by the administrative branches checked now.
    PreencheClb(clbFilial, aftersales::SqlFiliaisVisiveis(false), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                {{QStringLiteral("usu"), Local->idUsuario},
                 {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))},
                 {QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFilialAdm))}});
}

void TfrmImpAtualizacaoFones::MascaraDasDatas()
{
    const bool porHora = chkFiltrarHora->isChecked();
    for (QLineEdit *e : {EdtDtIni, EdtDtFim}) {
        // The text is read before the mask changes and written back after it, so that the new mask
        // lays it out.
        const QString texto = e->text();
        e->setInputMask(porHora ? kMascaraHora : kMascaraData);
        // Going back to dates only, the first ten characters are kept: "05/03/2024 13:45" becomes
        // "05/03/2024".
        e->setText(porHora ? texto : texto.left(10));
    }
    if (porHora)
        EdtDtIni->setFocus();
}

void TfrmImpAtualizacaoFones::btnVisualizaClick()
{
    aftersales::FiltroAtualizacaoFone f;
    f.porHora = chkFiltrarHora->isChecked();
    // The end is read only once the start is valid, so at most one message appears per click, with
    // the focus on the field to correct.
    if (!LeMomento(EdtDtIni, f.porHora, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio)
        || !LeMomento(EdtDtFim, f.porHora, QStringLiteral("A Data Final digitada é inválida!"), f.fim))
        return;
    f.idUsuario = Local->idUsuario;
    f.regionais = ui::MarcadosClb(clbRegional);
    f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.filiais = ui::MarcadosClb(clbFilial);
    f.usuarios = ui::MarcadosClb(clbUsuario);
    db::Query q;
    aftersales::AbreAtualizacaoFone(q, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("AtualizacaoFone"), QStringLiteral("ListaAtualizacao"), q))
        return;
    r.setVariable(QStringLiteral("Periodo"),
                  QStringLiteral("Atualizações Feitas entre ") + EdtDtIni->text() + QStringLiteral(" e ") + EdtDtFim->text());
    Mostra(r);
}
